#include "Events.h"

#include "Element.h"
#include "Keyboard.h"
#include "Notify.h"
#include "Page.h"
#include "Popup.h"
#include "Window.h"

namespace yox::web {

namespace {
int g_boxesClosed = 0;
} // namespace

int BoxesClosed() {
    return g_boxesClosed;
}

void RunOneEvent() {
    const page::Event e = page::Wait();
    if (e.type == page::Event::kBoxClosed) {
        ++g_boxesClosed;
        return;
    }
    Element* target = FindElement(e.target);
    if (!target || target->window != InputWindow())
        return;
    Element* window = target->window;
    switch (e.type) {
    case page::Event::kClick:
        // The page gave the button the focus on the press; a disabled one took neither.
        if (target->kind == Element::Kind::Button && target->enabled)
            Notify(target, BN_CLICKED);
        break;
    case page::Event::kListClick:
        if (target->kind == Element::Kind::List && target->enabled && e.a >= 0 &&
            e.a < static_cast<int>(target->rows.size())) {
            target->SelectRow(e.a);
            // A click on the row that is already selected is reported too.
            if (target->row && (target->row->style & LBS_NOTIFY))
                Notify(target, LBN_SELCHANGE);
        }
        break;
    case page::Event::kKey:
        HandleKey(window, e);
        break;
    case page::Event::kSysCommand:
        if (window->wnd)
            SystemCommand(window, static_cast<UINT>(e.a));
        break;
    case page::Event::kContextMenu:
        if (window->wnd)
            OpenSystemMenu(window->wnd, e.a, e.b, false);
        break;
    default:
        break;
    }
}

} // namespace yox::web
