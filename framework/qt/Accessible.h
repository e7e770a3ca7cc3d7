// What assistive technology reads of a dialog: roles, names and texts of its controls, and
// group boxes that hold the buttons they frame.
#pragma once

#include <vector>

class QWidget;

namespace yox::qt {
// Installs the layer's accessibility interfaces, once.
void InstallAccessibility();
// A modal box over `dialog` has come or gone: its controls' enabled state, as assistive
// technology reads it, has changed with it.
void AnnounceBlocked(QWidget* dialog, bool blocked);

// Around one handler of `dialog`. At its end, each pane whose text the handler changed says so
// once, however often the handler pushed it; and a screen reader is told, once, what changed
// where the user is not: the panes' new texts, and the row a list moved to while the focus is
// elsewhere. It is told at the control that has the focus, with no claim that the focus
// moved. Nothing of this is done while no assistive technology listens.
class HandlerChanges {
public:
    explicit HandlerChanges(QWidget* dialog);
    ~HandlerChanges();
    HandlerChanges(const HandlerChanges&) = delete;
    HandlerChanges& operator=(const HandlerChanges&) = delete;

private:
    QWidget* m_dialog;
    std::vector<int> m_rows; // each list's selected row before the handler, while listened to
};
} // namespace yox::qt
