/*
 * Asks an X11 window manager, through XCB, for the frame it will draw around a window that is not
 * yet mapped, and reads the answer later. The constructor interns three atoms, checks the root's
 * _NET_SUPPORTED list for the request atom and sends the request to the root window as a client
 * message. It records the window and the extents atom only once the request has gone out.
 * margins() then polls the window's _NET_FRAME_EXTENTS property until it holds four values or the
 * wait runs out.
 */
#include "framemargins.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace lemvaro {

namespace {

// XCB replies are allocated with malloc, so each one is released with free when its Reply goes out
// of scope.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *c, const char *name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    // A failed reply gives XCB_ATOM_NONE, which no supported list or property will match.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool supportedByWindowManager(xcb_connection_t *c, xcb_window_t root, xcb_atom_t supported,
                              xcb_atom_t wanted) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    // Anything other than a list of 32-bit atoms counts as no support.
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so it is divided by four to count the atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

xcb_connection_t *connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Null when there is no application or it is not on X11, which makes the probe do nothing.
    return x11 ? x11->connection() : nullptr;
}

} // namespace

FrameMarginsProbe::FrameMarginsProbe(QWidget *window) {
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto win = static_cast<xcb_window_t>(window->winId()); // made now, not yet mapped
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    // One round trip for the three names.
    const auto askSupported = askAtom(c, "_NET_SUPPORTED");
    const auto askRequest = askAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const auto askExtents = askAtom(c, "_NET_FRAME_EXTENTS");
    // The three replies are read only after all three requests are sent.
    const xcb_atom_t supported = atom(c, askSupported);
    const xcb_atom_t request = atom(c, askRequest);
    const xcb_atom_t extents = atom(c, askExtents);
    if (!supportedByWindowManager(c, screen->root, supported, request))
        return;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = win;
    message.type = request;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    // Set only after a successful send, so margins() returns nothing when no request went out.
    m_window = win;
    m_extents = extents;
}

std::optional<QMargins> FrameMarginsProbe::margins(std::chrono::milliseconds wait) const {
    xcb_connection_t *c = connection();
    if (!c || !m_window)
        return std::nullopt;
    // The window manager answers by setting the property.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_window, m_extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        // Sixteen bytes is four 32-bit values, ordered left, right, top, bottom; QMargins takes
        // left, top, right, bottom, so v[2] and v[1] swap places.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
        // The deadline is checked after each read, so a wait of zero still reads the property
        // once.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace lemvaro
