// The push cache: why a push that changes nothing costs nothing.
//
// The program pushes its strings into the controls after every step (each state entry, each
// line of a replayed record), and most pushes repeat what the control already shows. A CString
// carries a stamp that changes with every change of its content and that no two strings share
// (CString::Stamp). A control remembers the string it last showed and that string's stamp;
// while both still match, the string has not changed since and the push can be skipped without
// looking at its text, and without a call to the toolkit. Whatever else changes the control
// (the program setting its text or adding a row, the user moving the selection) forgets the
// remembered string, so the next push is done in full: each backend sees to that for its
// controls.
//
// A string that has only grown since its push (CString::Origin) is pushed as its new text
// alone: a log pane that gains a line at a time then costs the line, not the whole text again.
//
// The cache is the control's, not a wrapper's: the dialog wraps each of its controls, and data
// exchange can bind a second wrapper to one (DDX_Control). Each backend keeps one cache with
// each control, so that what any wrapper changes, every wrapper's next push sees.
//
// This is the one place the cache is explained: data exchange consults it (DataExchange.cpp),
// and a backend forgets it whenever one of its controls changes by other means.
#pragma once

#include "CString.h"

#include <cstddef>
#include <cstdint>

class PushCache {
public:
    // True when `value` is the string last remembered and has not changed since.
    bool Holds(const CString& value) const {
        return m_source == &value && m_stamp == value.Stamp();
    }
    // True when `value` is the string last remembered with text appended since: the control
    // shows its first *shown bytes already.
    bool Grown(const CString& value, std::size_t* shown) const {
        if (m_source != &value || m_origin != value.Origin())
            return false;
        *shown = m_length;
        return true;
    }
    void Remember(const CString& value) {
        m_source = &value;
        m_stamp = value.Stamp();
        m_origin = value.Origin();
        m_length = value.str().size();
    }
    void Forget() { m_source = nullptr; }

    // The cache of a window that is no control of the layer's (or none): it never holds a
    // push, so each push to it is done in full.
    static PushCache& None() {
        static PushCache none;
        none.Forget();
        return none;
    }

private:
    const CString* m_source = nullptr;
    std::uint64_t m_stamp = 0;
    std::uint64_t m_origin = 0;
    std::size_t m_length = 0;
};
