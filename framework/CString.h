// The layer's 8-bit string: bytes as the program holds them, no encoding applied.
#pragma once

#include "AfxTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(std::string_view text) : m_text(text) {}
    CString(const CString& other) : m_text(other.m_text) {}
    CString& operator=(const CString& other) {
        m_text = other.m_text;
        Touch();
        return *this;
    }

    void Empty() {
        m_text.clear();
        Touch();
    }
    bool IsEmpty() const { return m_text.empty(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    const char* GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    operator std::string_view() const { return m_text; }

    CString& operator=(const char* text) {
        m_text = text ? text : "";
        Touch();
        return *this;
    }
    CString& operator+=(std::string_view text) {
        m_text += text;
        Grow();
        return *this;
    }
    CString& operator+=(char c) {
        m_text += c;
        Grow();
        return *this;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == b; }

    // Loads a string resource; an unknown identifier gives an empty string.
    BOOL LoadString(UINT nID);

    // Changes with every change of this string's content, and no two strings share one: lets
    // the controls tell in constant time that a value pushed again is the one they show.
    std::uint64_t Stamp() const { return m_stamp; }
    // Changes with every change of content other than appending: while it holds, the string is
    // what it was then with text appended, so that a control can append the new text alone.
    std::uint64_t Origin() const { return m_origin; }

private:
    void Touch() { m_origin = m_stamp = ++s_lastStamp; }
    void Grow() { m_stamp = ++s_lastStamp; }
    static inline std::uint64_t s_lastStamp = 0;
    std::string m_text;
    std::uint64_t m_stamp = ++s_lastStamp;
    std::uint64_t m_origin = m_stamp;
};
