/*
 * Finds the X connection behind the program or one of its windows, and asks that server for atoms
 * and atom lists. ConnectionOf narrows ProgramConnection to windows that already exist. Atom
 * remembers its answers for one connection at a time, while AtomList asks afresh on each call.
 */
#include "Connection.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace yox::qt::x11 {

xcb_connection_t* ProgramConnection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A widget not yet created has no X window, and asking it for winId() would create one, so it gets
// null here.
xcb_connection_t* ConnectionOf(const QWidget* window) {
    return window->testAttribute(Qt::WA_WState_Created) ? ProgramConnection() : nullptr;
}

// The frame's accessors run at each move of the window, and each asking is a round trip.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    static xcb_connection_t* known = nullptr;
    static std::map<std::string, xcb_atom_t, std::less<>> atoms;
    if (connection != known) {
        atoms.clear();
        known = connection;
    }
    if (const auto found = atoms.find(std::string_view(name)); found != atoms.end())
        return found->second;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    // A failed request is not remembered, so the next call asks again.
    if (atom != XCB_ATOM_NONE)
        atoms.emplace(name, atom);
    return atom;
}

std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property, bool* listed) {
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    // A list that is present but empty still counts as listed; only a missing or differently typed
    // property, or a failed request, does not.
    const bool isList = reply && reply->type == XCB_ATOM_ATOM && reply->format == 32;
    if (isList) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four: 12 bytes give 3 atoms. They are copied
        // out before the reply is freed.
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    if (listed)
        *listed = isList;
    return atoms;
}

} // namespace yox::qt::x11
