/*
 * Searches list rows by prefix and finds the place of a new row in a sorted list, both through one
 * case folding. The searches take a callback for the row text, so they work without a control. The
 * class's methods supply that callback from the control and turn the result into LB_ERR or a
 * selection.
 */
#include "ListBox.h"

#include <string_view>

namespace {
// Without regard to case, as the list compares: ASCII and the Western code page's letters.
unsigned char Folded(unsigned char c) {
    // 0xD7 is the multiplication sign; adding 0x20 would make it equal to the division sign, 0xF7.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

bool BeginsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Folded(static_cast<unsigned char>(text[i])) !=
            Folded(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
} // namespace

int CListBox::FindString(int nStartAfter, const char* text) const {
    return FindString(nStartAfter, std::string_view(text ? text : ""));
}

int CListBox::SelectString(int nStartAfter, const char* text) {
    return SelectString(nStartAfter, std::string_view(text ? text : ""));
}

int yox::FindRow(int count, int startAfter, std::string_view prefix,
                 const std::function<std::string_view(int)>& rowText) {
    // With 5 rows and a start after 3, the order is 4, 0, 1, 2, 3. After the last row, first
    // equals count and the remainder brings it back to 0.
    const int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int k = 0; k < count; ++k) {
        const int index = (first + k) % count;
        if (BeginsWithNoCase(rowText(index), prefix))
            return index;
    }
    return -1;
}

int yox::SortedRow(int count, std::string_view text,
                   const std::function<std::string_view(int)>& rowText) {
    for (int index = 0; index < count; ++index) {
        const std::string_view row = rowText(index);
        for (size_t i = 0;; ++i) {
            if (i == text.size() || i == row.size()) {
                // One text is a prefix of the other here, and the shorter goes first: "Ab" lands
                // before "abc". An equal row is passed over.
                if (text.size() < row.size())
                    return index;
                break;
            }
            const unsigned char a = Folded(static_cast<unsigned char>(text[i]));
            const unsigned char b = Folded(static_cast<unsigned char>(row[i]));
            if (a != b) {
                if (a < b)
                    return index;
                break;
            }
        }
    }
    return count;
}

int CListBox::FindString(int nStartAfter, std::string_view prefix) const {
    // Declared outside the callback because the view it returns points into this string; each view
    // lasts only until the next row is fetched.
    CString row;
    const int found = yox::FindRow(GetCount(), nStartAfter, prefix, [&](int index) {
        GetText(index, row);
        return std::string_view(row);
    });
    return found < 0 ? LB_ERR : found;
}

int CListBox::SelectString(int nStartAfter, std::string_view text) {
    const int row = FindString(nStartAfter, text);
    if (row != LB_ERR)
        SetCurSel(row);
    return row;
}
