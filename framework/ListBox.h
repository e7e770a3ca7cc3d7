// The list box: a sorted or unsorted list of text rows with one selected.
#pragma once

#include "Window.h"

#include <functional>
#include <string_view>

class CListBox : public CWnd {
public:
    int AddString(const char* text);
    // LB_SELECTSTRING: FindString, then select what it found; the selection stays otherwise.
    int SelectString(int nStartAfter, const char* text);
    // LB_FINDSTRING: the first row after nStartAfter (from the top for -1), wrapping, whose
    // text begins with `text` without regard to case; LB_ERR when none does.
    int FindString(int nStartAfter, const char* text) const;
    // The same for text that may hold any byte.
    int SelectString(int nStartAfter, std::string_view text);
    int FindString(int nStartAfter, std::string_view text) const;
    void GetText(int index, CString& text) const;
    int GetCount() const;
    int GetCurSel() const; // LB_ERR when no row is selected
    int SetCurSel(int index);
    int GetCaretIndex() const; // the row with the focus rectangle
};

namespace yox {
// The list's search, for the program's look-ups and a letter typed in the list alike: the first
// of `count` rows after `startAfter` (from the top for -1), wrapping round to `startAfter`
// itself, whose text begins with `prefix` without regard to case; -1 when none does.
int FindRow(int count, int startAfter, std::string_view prefix,
            const std::function<std::string_view(int)>& rowText);
// Where a sorted list puts a new row among its `count` rows: before the first row that
// follows it without regard to case, else at the end; rows equal to it stay before it.
int SortedRow(int count, std::string_view text,
              const std::function<std::string_view(int)>& rowText);
} // namespace yox
