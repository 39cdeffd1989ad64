/*
 * Writes X11 window manager properties straight onto a Qt widget's native window through Qt's own
 * xcb connection, when built with PELORIN_X11_HINTS. Each function first resolves the connection
 * and the window and returns quietly when either is missing. It then interns the atoms it needs,
 * writes in replace mode and flushes, so the change is sent before Qt maps the window. Without the
 * build flag both functions have empty bodies.
 */
#include "desktop/WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(PELORIN_X11_HINTS)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace desktop {

#if defined(PELORIN_X11_HINTS)
namespace {

// Qt's own connection, so that what is written here reaches the server in order with what Qt
// writes: Qt reads the window states back just before it maps the window.
xcb_connection_t* qtConnection() {
    // qGuiApp is null before the application object exists, and the X11 interface is absent on
    // other platforms; either case gives a null connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    // Blocks until the server replies; a failed intern gives XCB_ATOM_NONE, which callers treat as
    // a hint they cannot write.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The native window of a top-level widget on X11, or 0 anywhere else.
xcb_window_t nativeWindow(QWidget& window, xcb_connection_t* connection) {
    if (connection == nullptr || !window.isWindow()) {
        return XCB_WINDOW_NONE;
    }
    // winId() creates the native window if it does not exist yet.
    return static_cast<xcb_window_t>(window.winId());
}

} // namespace

void askForNoTaskbarEntry(QWidget& window) {
    xcb_connection_t* connection = qtConnection();
    const xcb_window_t id = nativeWindow(window, connection);
    if (id == XCB_WINDOW_NONE) {
        return;
    }
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) {
        return;
    }
    // Keep whatever states are already asked for; a window that is not mapped owns the list.
    std::vector<xcb_atom_t> states;
    // Reads up to 1024 32-bit units of the current list from offset 0, without deleting the
    // property.
    const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes, so dividing by 4 gives the atom count; for example, 8
        // bytes hold 2 states.
        states.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const xcb_atom_t existing : states) {
        if (existing == skipTaskbar) {
            // Already present, so writing the list again would only duplicate it.
            return;
        }
    }
    states.push_back(skipTaskbar);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

void clearTitles(QWidget& window) {
    xcb_connection_t* connection = qtConnection();
    const xcb_window_t id = nativeWindow(window, connection);
    if (id == XCB_WINDOW_NONE) {
        return;
    }
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    if (utf8 != XCB_ATOM_NONE && netWmName != XCB_ATOM_NONE) {
        // Writing zero elements leaves the property present but empty.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, nullptr);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection);
}

#else

void askForNoTaskbarEntry(QWidget&) {}
void clearTitles(QWidget&) {}

#endif

} // namespace desktop
