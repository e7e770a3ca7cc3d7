// Message maps: routing of messages and notifications to member functions.
//
// A class's map is a static table of entries chained to its base class's map; a message goes
// to the first entry that matches it, searching the most derived table first.
#pragma once

#include "AfxTypes.h"

#include <span>
#include <variant>

class CCmdTarget;

using AfxHandlerVoid = void (CCmdTarget::*)();
using AfxHandlerSysCommand = void (CCmdTarget::*)(UINT, LPARAM);
using AfxHandlerQueryIcon = HCURSOR (CCmdTarget::*)();

struct MessageMapEntry {
    UINT message;
    UINT code; // WM_COMMAND only: the notification code
    int id;    // WM_COMMAND only: the control or command identifier
    std::variant<AfxHandlerVoid, AfxHandlerSysCommand, AfxHandlerQueryIcon> handler;
};

struct MessageMap {
    const MessageMap* base;
    std::span<const MessageMapEntry> entries;
};

template <class T>
MessageMapEntry ON_COMMAND(int id, void (T::*pfn)()) {
    return {WM_COMMAND, 0, id, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_BN_CLICKED(int id, void (T::*pfn)()) {
    return {WM_COMMAND, BN_CLICKED, id, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_LBN_SELCHANGE(int id, void (T::*pfn)()) {
    return {WM_COMMAND, LBN_SELCHANGE, id, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_WM_SYSCOMMAND(void (T::*pfn)(UINT, LPARAM)) {
    return {WM_SYSCOMMAND, 0, 0, static_cast<AfxHandlerSysCommand>(pfn)};
}
template <class T>
MessageMapEntry ON_WM_PAINT(void (T::*pfn)()) {
    return {WM_PAINT, 0, 0, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_WM_QUERYDRAGICON(HCURSOR (T::*pfn)()) {
    return {WM_QUERYDRAGICON, 0, 0, static_cast<AfxHandlerQueryIcon>(pfn)};
}

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    // Runs the handler that the map holds for the message; false when none does.
    bool DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};
