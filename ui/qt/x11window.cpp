#include "x11window.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lemvaro {

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *c, const char *name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool supportedByWindowManager(xcb_connection_t *c, xcb_window_t root, xcb_atom_t supported,
                              xcb_atom_t wanted) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// _MOTIF_WM_HINTS, as window managers read them.
enum : std::uint32_t {
    kHintsFunctions = 1u << 0,
    kHintsDecorations = 1u << 1,
    kFunctionMove = 1u << 2,
    kFunctionMinimize = 1u << 3,
    kFunctionClose = 1u << 5,
    kDecorationBorder = 1u << 1,
    kDecorationTitle = 1u << 3,
    kDecorationMenu = 1u << 4,
    kDecorationMinimize = 1u << 5,
};

} // namespace

bool onX11() {
    return connection() != nullptr;
}

X11Window::X11Window(std::uint32_t window, QObject *parent) : QObject(parent), m_window(window) {
    fixWindowManagerHints();
    askFrame();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Window::~X11Window() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Window::fixWindowManagerHints() {
    // The toolkit offers resizing in the Motif hints of every window, which some window
    // managers (fluxbox, icewm, i3) take over the fixed size in the normal hints: say move,
    // minimise and close only, with a border, a title and its menu.
    xcb_connection_t *c = connection();
    const xcb_atom_t motif = atom(c, askAtom(c, "_MOTIF_WM_HINTS"));
    const std::uint32_t hints[5] = {
        kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionMinimize | kFunctionClose,
        kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimize, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, motif, motif, 32, 5, hints);
    xcb_flush(c);
}

void X11Window::askFrame() {
    xcb_connection_t *c = connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    // One round trip for the three names.
    const auto askSupported = askAtom(c, "_NET_SUPPORTED");
    const auto askRequest = askAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const auto askExtents = askAtom(c, "_NET_FRAME_EXTENTS");
    const xcb_atom_t supported = atom(c, askSupported);
    const xcb_atom_t request = atom(c, askRequest);
    const xcb_atom_t extents = atom(c, askExtents);
    if (!supportedByWindowManager(c, screen->root, supported, extents))
        return;
    m_frameAtom = extents;
    if (!supportedByWindowManager(c, screen->root, supported, request))
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = request;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    m_asked = true;
}

std::optional<place::Margins> X11Window::frame() const {
    if (!m_frameAtom)
        return measuredFrame();
    xcb_connection_t *c = connection();
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_window, m_frameAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return place::Margins{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                          static_cast<int>(v[3])};
}

std::optional<place::Margins> X11Window::measuredFrame() const {
    // The window's outermost ancestor below the root is the frame.
    xcb_connection_t *c = connection();
    xcb_window_t frame = m_window;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    if (frame == m_window)
        return std::nullopt; // not framed (yet)
    const auto askOuter = xcb_get_geometry(c, frame);
    const auto askClient = xcb_get_geometry(c, m_window);
    const auto askOffset = xcb_translate_coordinates(c, m_window, frame, 0, 0);
    const Reply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, askOuter, nullptr));
    const Reply<xcb_get_geometry_reply_t> client(xcb_get_geometry_reply(c, askClient, nullptr));
    const Reply<xcb_translate_coordinates_reply_t> offset(
        xcb_translate_coordinates_reply(c, askOffset, nullptr));
    if (!outer || !client || !offset)
        return std::nullopt;
    const place::Margins margins{offset->dst_x, offset->dst_y,
                                 outer->width - client->width - offset->dst_x,
                                 outer->height - client->height - offset->dst_y};
    // A placeholder smaller than the window (a tiling manager's first frame) is not the frame.
    if (margins.left < 0 || margins.top < 0 || margins.right < 0 || margins.bottom < 0)
        return std::nullopt;
    return margins;
}

void X11Window::resize(QSize size) {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                    static_cast<std::uint32_t>(size.height())};
    xcb_connection_t *c = connection();
    xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c);
}

bool X11Window::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        // The window manager has set the frame it puts around the window, or changed it.
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        if (m_frameAtom && property->window == m_window && property->atom == m_frameAtom)
            emit frameChanged();
        break;
    }
    case XCB_REPARENT_NOTIFY:
        // Into a frame, or from a placeholder into the real one.
        if (!m_frameAtom &&
            static_cast<const xcb_reparent_notify_event_t *>(message)->window == m_window)
            emit frameChanged();
        break;
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = static_cast<const xcb_configure_notify_event_t *>(message);
        if (configure->window != m_window)
            break;
        if (!m_frameAtom)
            emit frameChanged();
        emit configured(QSize(configure->width, configure->height));
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace lemvaro
