// A workaround for the toolkit's Wayland plugin: a window hides only once its last picture has
// been answered for.
#pragma once

class QWidget;

namespace yox::qt {
// Before `widget` hides, under Wayland: lets the compositor's answer for the window's last
// picture come, and the toolkit's event thread handle it, first, for a tenth of a second at most
// (a compositor need not answer for a window it does not show), and paints nothing more
// meanwhile. The toolkit's Wayland plugin (6.4) destroys that answer's callback both when the
// window hides and, on its own event thread, when the answer comes, and that thread still uses
// the window as it ends: a double free (wl_proxy_unref's assertion) or a window freed under it
// (a crash), when the window hides or is deleted at that moment.
void LetLastFrameEnd(QWidget* widget);
} // namespace yox::qt
