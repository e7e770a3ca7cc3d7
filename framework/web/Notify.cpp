#include "Notify.h"

#include "Element.h"
#include "Page.h"
#include "Window.h"

#include <string>
#include <vector>

namespace yox::web {

namespace {
// What a screen reader hears of a handler: the rows its lists moved to and the panes' new
// texts, said where the user is, once at the handler's end, so that the focus never moves
// for it.
class HandlerChanges {
public:
    explicit HandlerChanges(Element* window) : m_window(window) {
        for (const auto& c : window->controls)
            m_before.push_back(Shown(*c));
    }
    ~HandlerChanges() {
        if (!m_window->shown)
            return;
        std::string said;
        for (size_t i = 0; i < m_window->controls.size() && i < m_before.size(); ++i) {
            std::string now = Shown(*m_window->controls[i]);
            if (now == m_before[i])
                continue;
            while (!now.empty() && now.back() == '\n')
                now.pop_back(); // a record's lines end in LF: said, the last one ends it
            if (!now.empty()) {
                if (!said.empty())
                    said += '\n';
                said += now;
            }
        }
        if (!said.empty())
            page::Announce(said);
    }
    HandlerChanges(const HandlerChanges&) = delete;
    HandlerChanges& operator=(const HandlerChanges&) = delete;

private:
    static std::string Shown(const Element& c) {
        if (c.kind == Element::Kind::List)
            return c.selected >= 0 ? c.rows[static_cast<size_t>(c.selected)] : std::string();
        if (c.kind == Element::Kind::Static && c.row && (c.row->style & SS_SUNKEN))
            return c.text;
        return {};
    }
    Element* m_window;
    std::vector<std::string> m_before;
};
} // namespace

void Notify(Element* control, UINT code) {
    Element* window = control->window;
    if (!window->wnd || !control->row)
        return;
    const HandlerChanges changes(window);
    window->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(control->row->id), code),
                             reinterpret_cast<LPARAM>(control));
}

void SystemCommand(Element* window, UINT command) {
    const HandlerChanges changes(window);
    window->wnd->SendMessage(WM_SYSCOMMAND, command, 0);
}

} // namespace yox::web
