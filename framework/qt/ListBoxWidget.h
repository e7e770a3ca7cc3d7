// Single-selection list; every selection change made by the user's mouse or keyboard (or by
// assistive technology acting for the user) is reported, a change made by the program never is.
#pragma once

#include "Control.h"
#include "Resources.h"
#include "a11y/List.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace yox::qt {

class ListBoxWidget : public QListWidget, public Control {
public:
    ListBoxWidget(const ControlTemplate& t, QWidget* parent, ControlOwner* owner);
    // Adds a row where the list's order puts it; its text is the program's bytes.
    int InsertSorted(std::string_view text);
    const std::string& RowText(int row) const { return m_rows[static_cast<size_t>(row)]; }
    int SelectedRow() const;
    void SelectRow(int row); // by the program: no notification
    // What a screen reader meets of the list beyond the toolkit's interface of it.
    a11y::ListAccessibility& Accessibility() { return m_accessibility; }

    // The arrow keys and letters move the selection; a disabled list takes no keys, so the
    // dialog gets them, mnemonics and arrows included.
    unsigned DialogCodes() const override {
        return isEnabled() ? kWantsArrows | kWantsCharacters : 0;
    }
    void SetText(std::string_view text) override;
    std::string Text() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    // The one path by which the user's move of the selection reaches the dialog: a press and
    // drag at its release, a navigation key always (also where the row cannot move), a typed
    // letter that finds a row, another key where the selection moved, assistive technology
    // acting for the user once its change has settled.
    void ReportUserSelection();
    // Makes `row` the current and selected row, in view, for the user's input.
    void MoveTo(int row);
    // The row a pointer at height `y` of the viewport stands for while the button is down.
    int RowAtHeight(int y) const;
    void Track(int y);
    bool m_tracking = false; // the left button went down on a row and is still down
    bool m_scrollOnShow = false;
    bool m_selecting = false; // the program or the user's input is changing the selection
    bool m_otherChangePending = false;
    std::vector<std::string> m_rows; // the rows' texts as the program gave them
    a11y::ListAccessibility m_accessibility{this};
    ControlOwner* m_owner;
    int m_id;
    bool m_sorted;
};

} // namespace yox::qt
