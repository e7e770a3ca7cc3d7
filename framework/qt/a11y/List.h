// What a screen reader meets of the list beyond the toolkit's own interface of it (its rows and
// their Table interface, which stay the toolkit's): where the focus is said to be, and the
// disabled state while a modal box blocks the dialog.
#pragma once

class QListWidget;

namespace yox::qt::a11y {

class ListAccessibility {
public:
    explicit ListAccessibility(QListWidget* list) : m_list(list) {}

    // The current row moved to `row`. The toolkit's list would say that the row has the focus
    // also while the focus is elsewhere: a row the program selects (the state after an event
    // button) is not where the user is, so this says it only while the list has the focus.
    void CurrentRowMoved(int row) const;
    // The focus came to the list: a screen reader hears which row is current, as it does when
    // the row changes under the focus. The toolkit tells it only of the list, after the focus
    // event, so the row follows once that is done.
    void FocusCame() const;
    // The toolkit's list interface reads the list's state from its widget alone, so the list is
    // disabled while a box blocks its dialog; its colours of the disabled state are the enabled
    // ones meanwhile, since the window keeps its look, and the dialog's focus comes back to it.
    void SetBlocked(bool blocked);

private:
    QListWidget* m_list;
    bool m_blocked = false;      // disabled by a modal box over the dialog, not by the program
    bool m_focusBlocked = false; // the dialog's focus was on the list when the box came
};

} // namespace yox::qt::a11y
