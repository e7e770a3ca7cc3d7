// The layer's 8-bit string: bytes as the program holds them, no encoding applied.
#pragma once

#include "AfxTypes.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(std::string_view text) : m_text(text) {}

    void Empty() { m_text.clear(); }
    bool IsEmpty() const { return m_text.empty(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    const char* GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    operator std::string_view() const { return m_text; }

    CString& operator=(const char* text) {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator+=(std::string_view text) {
        m_text += text;
        return *this;
    }
    CString& operator+=(char c) {
        m_text += c;
        return *this;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == b; }

    // Loads a string resource; an unknown identifier gives an empty string.
    BOOL LoadString(UINT nID);

private:
    std::string m_text;
};
