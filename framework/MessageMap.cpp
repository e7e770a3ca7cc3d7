/*
 * Finds the handler for a message and calls it with the arguments its type takes. The search
 * follows the base pointers from the object's own map up to the empty root map, whose null base
 * ends it, so a derived entry hides a base one for the same message.
 */
#include "MessageMap.h"

namespace {
// Merges several lambdas into one callable, so that std::visit picks the one fitting the handler's
// type.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Both identifiers are cut to 16 bits, as wParam carries no more: an entry with id -1 matches
// 0xFFFF.
bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam) {
    if (entry.message != message)
        return false;
    // A command entry names one notification of one control.
    return message != WM_COMMAND ||
           (entry.code == HIWORD(wParam) &&
            LOWORD(static_cast<WPARAM>(static_cast<UINT>(entry.id))) == LOWORD(wParam));
}
} // namespace

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMap map{nullptr, {}};
    return &map;
}

bool CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (!Matches(entry, message, wParam))
                continue;
            // Stays 0 for handlers that return nothing.
            LRESULT r = 0;
            std::visit(Overloaded{
                           [this](AfxHandlerVoid pfn) { (this->*pfn)(); },
                           [this, wParam, lParam](AfxHandlerSysCommand pfn) {
                               (this->*pfn)(static_cast<UINT>(wParam), lParam);
                           },
                           [this, &r](AfxHandlerQueryIcon pfn) {
                               r = reinterpret_cast<LRESULT>((this->*pfn)());
                           },
                       },
                       entry.handler);
            if (result)
                *result = r;
            return true;
        }
    }
    return false;
}
