/*
 * Answers a backend's questions about focus, mnemonics, Enter, window size and position, and the
 * system menu without touching a window itself. The keyboard walks take the controls as a span and
 * answer with an index into it, or -1 for none. Nothing is remembered between calls, so an answer
 * is only as current as the state passed in.
 */
#include "DialogRules.h"

#include "Mnemonic.h"

#include <algorithm>

namespace yox {

// A row without text is parsed as an empty caption, since a string view cannot be built from null.
DialogControl ControlOf(const ControlTemplate& row, unsigned codes, bool enabled, bool visible) {
    return {row.style, MnemonicOf(row.text ? row.text : ""), codes, enabled, visible};
}

bool CanTakeFocus(const DialogControl& control) {
    return !(control.codes & kStatic) && control.enabled && control.visible;
}

// One walk for Tab and the arrows: round the whole dialog, or round one group.
int NextFocusStop(std::span<const DialogControl> controls, int from, bool forward,
                  bool withinGroup) {
    const int n = static_cast<int>(controls.size());
    if (n == 0)
        return -1;
    // Without a valid start, begin one step outside the walk: forward from n - 1 makes 0 the first
    // candidate, backward from 0 makes it n - 1.
    if (from < 0 || from >= n)
        from = forward ? n - 1 : 0;
    int first = 0;
    int size = n;
    if (withinGroup) {
        const auto opensGroup = [&](int i) {
            return (controls[static_cast<size_t>(i)].style & WS_GROUP) != 0;
        };
        first = from;
        while (first > 0 && !opensGroup(first))
            --first;
        int last = from;
        while (last + 1 < n && !opensGroup(last + 1))
            ++last;
        size = last - first + 1;
    }
    // Tab may come back to the control it started from; an arrow key never needs to.
    const int steps = withinGroup ? size - 1 : size;
    for (int k = 1; k <= steps; ++k) {
        // Going back adds size - k instead of subtracting k, so the remainder is never negative.
        // In a group of three that begins at 2, back from 2 gives 2 + (0 + 2) % 3 = 4, its last
        // control.
        const int i = first + ((from - first + (forward ? k : size - k)) % size);
        if (CanTakeFocus(controls[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

bool KeyActsAsAlone(bool ctrl, bool alt) {
    return ctrl || !alt;
}

EnterPress EnterPresses(const DialogControl* focused) {
    if (!focused || !(focused->codes & kPushButton))
        return EnterPress::kOk;
    return focused->enabled ? EnterPress::kFocused : EnterPress::kNothing;
}

int MnemonicTarget(std::span<const DialogControl> controls, int from, char letter) {
    const int n = static_cast<int>(controls.size());
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    // A control without a mnemonic holds 0, so a letter of 0 would match a push button that has
    // none.
    if (letter == 0 || n == 0)
        return -1;
    if (from < -1 || from >= n)
        from = -1;
    for (int k = 1; k <= n; ++k) {
        const int i = (from + k) % n;
        const DialogControl& c = controls[static_cast<size_t>(i)];
        if ((c.codes & kPushButton) && c.mnemonic == letter)
            return i;
    }
    return -1;
}

DialogUnits FitUnits(const DialogTemplate& t, DialogUnits normal, int frameWidth, int frameHeight,
                     const CRect& room) {
    const int width = room.Width() - frameWidth;
    const int height = room.Height() - frameHeight;
    const int normalWidth = normal.ToPixelsX(t.cx);
    const int normalHeight = normal.ToPixelsY(t.cy);
    if (normalWidth <= width && normalHeight <= height)
        return normal;
    if (width <= 0 || height <= 0)
        return normal; // no room at all: nothing smaller would help
    // The tighter direction sets the one scale. For a normal 300 x 260 with 240 x 234 free, the
    // ratios are 0.8 and 0.9, and 0.8 gives 240 x 208. The floor of 1 prevents a division by zero.
    const double fit = std::min(width / static_cast<double>(std::max(normalWidth, 1)),
                                height / static_cast<double>(std::max(normalHeight, 1)));
    // The units round to the nearest pixel, and the normal size was rounded the same way, so
    // the scaled size overshoots the room by less than half a pixel and rounds back inside it.
    DialogUnits du = normal;
    du.scale = normal.scale * fit;
    return du;
}

CPoint CentredPosition(int width, int height, const CRect& area, bool onWorkArea) {
    CPoint at{area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2};
    if (onWorkArea) {
        at.x = std::max(at.x, area.left);
        at.y = std::max(at.y, area.top);
    }
    return at;
}

CPoint KeptInside(const CRect& frame, const CRect& area) {
    CPoint at{frame.left, frame.top};
    // The left edge is applied last so that it wins when the frame is too wide: 1000 wide at 50 in
    // an area from 0 to 800 gives -200, then 0.
    at.x = std::max(std::min(at.x, area.right - frame.Width()), area.left);
    at.y = std::max(std::min(at.y, area.bottom - frame.Height()), area.top);
    return at;
}

double CaptionFittingSize(double start, double step,
                          const std::function<bool(double size)>& captionsFit) {
    const double smallest = start * 0.75;
    double size = start;
    // The size that reaches the limit is returned unmeasured: from 10 by 1, captions are tried at
    // 10, 9 and 8, then 7 is returned. The step must be positive for the loop to end.
    while (size > smallest && !captionsFit(size))
        size -= step;
    return size;
}

std::span<const SystemMenuItem> SystemMenuItems() {
    // Static because the returned span only points at the array.
    static constexpr SystemMenuItem items[] = {
        {SC_RESTORE, "&Restore"},     {SC_MOVE, "&Move"},         {SC_SIZE, "&Size"},
        {SC_MINIMIZE, "Mi&nimize"},   {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr},
        {SC_CLOSE, "&Close\tAlt+F4"},
    };
    return items;
}

bool SystemCommandEnabled(UINT command, const WindowState& window) {
    switch (command) {
    case SC_RESTORE:
        return window.minimized || window.maximized;
    case SC_MOVE:
        return window.movable && !window.maximized;
    case SC_SIZE: // the layer's windows keep their template's size: none has a sizing border
        return false;
    case SC_MINIMIZE:
        return window.minimizeBox && !window.minimized;
    case SC_MAXIMIZE:
        return window.maximizeBox && !window.maximized;
    default:
        return true;
    }
}

} // namespace yox
