// Telling a screen reader something where the user is, without claiming that the focus moved.
#pragma once

class QString;
class QWidget;

namespace yox::qt::a11y {
// Says `text` at the control `at`, which has the focus, as a change of its description that is
// undone at once: a screen reader speaks a new description of the control it is at, and nothing
// for an empty one.
void AnnounceAt(QWidget* at, const QString& text);
} // namespace yox::qt::a11y
