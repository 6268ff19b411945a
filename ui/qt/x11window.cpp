#include "x11window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lemvaro {

Q_DECLARE_LOGGING_CATEGORY(lcPlacement)

namespace {

// The first look at a window the toolkit has mapped, the longest pause between two looks, and
// how long it is looked after at most: a window manager still starting is given time, one
// that never maps the window is not asked for ever.
constexpr std::chrono::milliseconds kFirstMapLook(100);
constexpr std::chrono::milliseconds kMapLookAtMost(1600);
constexpr std::chrono::milliseconds kMapLookedAfter(30000);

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
    // The frame is read from _NET_FRAME_EXTENTS whenever a window manager sets it, even one
    // that arrives after the window was made.
    m_frameAtom = atom(c, askExtents);
    if (!supportedByWindowManager(c, screen->root, supported, m_frameAtom))
        return;
    m_frameTold = true;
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
    xcb_connection_t *c = connection();
    const Reply<xcb_get_property_reply_t> reply(
        m_frameAtom ? xcb_get_property_reply(
                          c, xcb_get_property(c, 0, m_window, m_frameAtom, XCB_ATOM_CARDINAL, 0, 4),
                          nullptr)
                    : nullptr);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return m_frameTold ? std::nullopt : measuredFrame();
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

std::optional<place::Point> X11Window::rootPosition() const {
    xcb_connection_t *c = connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return std::nullopt;
    const auto askAttributes = xcb_get_window_attributes(c, m_window);
    const auto askAt = xcb_translate_coordinates(c, m_window, screen->root, 0, 0);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, askAttributes, nullptr));
    const Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, askAt, nullptr));
    // Unmapped, it is on its way somewhere: a window manager taking it in or letting it go.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !at)
        return std::nullopt;
    return place::Point{at->dst_x, at->dst_y};
}

void X11Window::seeMapped() {
    if (m_seenMapped || (m_mapCheck && m_mapCheck->isActive()))
        return;
    if (!m_mapCheck) {
        m_mapCheck = new QTimer(this);
        m_mapCheck->setSingleShot(true);
        connect(m_mapCheck, &QTimer::timeout, this, &X11Window::checkMapped);
    }
    m_mapPause = kFirstMapLook;
    m_mapWaited = std::chrono::milliseconds(0);
    m_mapCheck->start(m_mapPause);
}

void X11Window::mappedOrFramed() {
    m_seenMapped = true;
    if (m_mapCheck)
        m_mapCheck->stop();
}

void X11Window::checkMapped() {
    xcb_connection_t *c = connection();
    const auto askAttributes = xcb_get_window_attributes(c, m_window);
    const auto askTree = xcb_query_tree(c, m_window);
    const xcb_atom_t wmState = atom(c, askAtom(c, "WM_STATE"));
    const auto askState = xcb_get_property(c, 0, m_window, wmState, XCB_ATOM_ANY, 0, 0);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, askAttributes, nullptr));
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, askTree, nullptr));
    const Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(c, askState, nullptr));
    if (!attributes || !tree || !state)
        return;
    // Mapped, framed, or in a state the window manager gave it (minimised): in its hands.
    if (attributes->map_state != XCB_MAP_STATE_UNMAPPED || tree->parent != tree->root ||
        state->type != XCB_ATOM_NONE) {
        mappedOrFramed();
        return;
    }
    m_mapWaited += m_mapPause;
    if (m_mapWaited >= kMapLookedAfter)
        return;
    qCDebug(lcPlacement) << "the window is still unmapped after" << m_mapWaited.count()
                         << "ms: asked to map again";
    xcb_map_window(c, m_window);
    xcb_flush(c);
    m_mapPause = std::min(m_mapPause * 2, kMapLookAtMost);
    m_mapCheck->start(m_mapPause);
}

void X11Window::moveTo(place::Point at) {
    // The toolkit gives its windows static gravity: the place asked is the client area's.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(at.x),
                                    static_cast<std::uint32_t>(at.y)};
    xcb_connection_t *c = connection();
    xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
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
        if (property->window == m_window && property->atom == m_frameAtom)
            emit frameChanged();
        break;
    }
    case XCB_MAP_NOTIFY:
        if (static_cast<const xcb_map_notify_event_t *>(message)->window == m_window)
            mappedOrFramed();
        break;
    case XCB_REPARENT_NOTIFY: {
        // Into a frame, or from a placeholder into the real one, or out to the root.
        const auto *reparent = static_cast<const xcb_reparent_notify_event_t *>(message);
        if (reparent->window != m_window)
            break;
        mappedOrFramed();
        if (const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
            screen && reparent->parent != screen->root)
            emit framedAnew();
        if (!m_frameTold)
            emit frameChanged();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = static_cast<const xcb_configure_notify_event_t *>(message);
        if (configure->window != m_window)
            break;
        if (!m_frameTold)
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
