// The push cache: why a push that changes nothing costs nothing.
//
// The program pushes its strings into the controls after every step (each state entry, each
// line of a replayed record), and most pushes repeat what the control already shows. A CString
// carries a stamp that changes with every change of its content and that no two strings share
// (CString::Stamp). A control remembers the string it last showed and that string's stamp;
// while both still match, the string has not changed since and the push can be skipped without
// looking at its text. Whatever else changes the control (the program setting its text, adding
// a row) forgets the remembered string, so the next push is done in full.
//
// This is the one place the cache lives: data exchange consults it (DataExchange.cpp), and the
// window operations that change a control by other means forget it.
#pragma once

#include "CString.h"

#include <cstdint>

class PushCache {
public:
    // True when `value` is the string last remembered and has not changed since.
    bool Holds(const CString& value) const {
        return m_source == &value && m_stamp == value.Stamp();
    }
    void Remember(const CString& value, int row = -1) {
        m_source = &value;
        m_stamp = value.Stamp();
        m_row = row;
    }
    void Forget() { m_source = nullptr; }
    // For a list: the row the remembered push selected.
    int Row() const { return m_row; }

private:
    const CString* m_source = nullptr;
    std::uint64_t m_stamp = 0;
    int m_row = -1;
};
