#include "placement.h"

#include "platform.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace lemvaro {

namespace {

// The logical coordinate (counted from the monitor's edge) that the toolkit's scaling puts
// nearest to `target`, a distance in the screen's own pixels; at 1.5x not every pixel can be
// reached. With `atLeast`, the nearest one that is not short of it.
int logicalNear(double target, double ratio, bool atLeast) {
    const int below = static_cast<int>(std::floor(target / ratio));
    const auto at = [&](int k) { return std::round(k * ratio); };
    if (atLeast)
        return at(below) >= target ? below : below + 1;
    return std::abs(at(below + 1) - target) < std::abs(at(below) - target) ? below + 1 : below;
}

struct Axis {
    double place; // where the client's edge goes, in screen pixels from the monitor's edge
    bool atLeast; // `place` is a lower bound: the frame is pushed against the work area's edge
};

// One axis: the frame of `outer` pixels, `before` of them ahead of the client, centred on
// a monitor `length` long and kept inside the work area [areaStart, areaEnd).
Axis centredAxis(double length, double areaStart, double areaEnd, int outer, int before) {
    double frame = (length - outer) / 2;
    frame = std::min(frame, areaEnd - outer);
    if (frame < areaStart)
        return {areaStart + before, true};
    return {frame + before, false};
}

// X resizes asked in a row before giving in to a window manager that keeps refusing them.
constexpr int kXAsksAtMost = 3;

QSize devicePixels(const QSize &logical, double ratio) {
    // Halves round up, as the toolkit rounds a window's size into device pixels.
    return QSize(static_cast<int>(std::lround(logical.width() * ratio)),
                 static_cast<int>(std::lround(logical.height() * ratio)));
}

} // namespace

QPoint centredClientPosition(const QRect &monitor, const QRect &workArea, const QMargins &frame,
                             double ratio, const QSize &client) {
    // Everything in the screen's pixels, from the monitor's top-left, which the toolkit keeps
    // unscaled.
    const QPoint origin = monitor.topLeft();
    const QSize device = devicePixels(client, ratio);
    const int outerWidth = device.width() + frame.left() + frame.right();
    const int outerHeight = device.height() + frame.top() + frame.bottom();
    const double areaLeft = (workArea.left() - origin.x()) * ratio;
    const double areaTop = (workArea.top() - origin.y()) * ratio;
    const Axis x = centredAxis(monitor.width() * ratio, areaLeft,
                               areaLeft + workArea.width() * ratio, outerWidth, frame.left());
    const Axis y = centredAxis(monitor.height() * ratio, areaTop,
                               areaTop + workArea.height() * ratio, outerHeight, frame.top());
    return origin +
           QPoint(logicalNear(x.place, ratio, x.atLeast), logicalNear(y.place, ratio, y.atLeast));
}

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

// The monitor where the player is looking: the one under the pointer, else the primary one.
QScreen *screenForNewWindow() {
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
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

Placement::Placement(QWidget *window)
    : QObject(window), m_window(window), m_size(window->minimumSize()) {
    // On its monitor before the native window is made, or the toolkit moves it to the monitor
    // its first geometry lies on.
    QScreen *target = screenForNewWindow();
    if (target) {
        window->setScreen(target);
        window->setGeometry(
            QRect(centredClientPosition(target->geometry(), target->availableGeometry(), QMargins(),
                                        target->devicePixelRatio(), m_size),
                  m_size));
    }
    window->installEventFilter(this);
    m_wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // On Wayland the fixed size goes to the compositor as the toplevel's minimum and maximum
    // size with its first commit: a compositor that draws the title bar then offers no
    // maximise. Where the toolkit draws the title bar itself, its maximise button is there
    // whatever the window's hints, and a compositor that maximises a window requires the size
    // it gave (weston ends a client that keeps a fixed one): there the window takes that size
    // for the moment, then goes back to its own.
    if (m_wayland && !compositorDrawsTitleBars(std::chrono::milliseconds(500)).value_or(false)) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(m_size);
    }
    if (connection()) {
        m_xid = static_cast<std::uint32_t>(window->winId()); // made now, not yet mapped
        fixWindowManagerHints();
        askFrame();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

Placement::~Placement() {
    if (m_xid)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void Placement::fixWindowManagerHints() {
    // The toolkit offers resizing in the Motif hints of every window, which some window
    // managers (fluxbox, icewm, i3) take over the fixed size in the normal hints: say move,
    // minimise and close only, with a border, a title and its menu.
    xcb_connection_t *c = connection();
    const xcb_atom_t motif = atom(c, askAtom(c, "_MOTIF_WM_HINTS"));
    const std::uint32_t hints[5] = {
        kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionMinimize | kFunctionClose,
        kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimize, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_xid, motif, motif, 32, 5, hints);
    xcb_flush(c);
}

void Placement::askFrame() {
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
    message.window = m_xid;
    message.type = request;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    m_asked = true;
}

std::optional<QMargins> Placement::readFrame(std::chrono::milliseconds wait) const {
    xcb_connection_t *c = connection();
    if (!c || !m_frameAtom)
        return std::nullopt;
    // The window manager answers the request by setting the property.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_xid, m_frameAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Placement::centre() {
    const QScreen *s = m_window->screen();
    if (!s)
        return;
    const std::optional<QMargins> frame =
        knownFrame(m_asked && !m_window->isVisible() ? std::chrono::milliseconds(200)
                                                     : std::chrono::milliseconds(0));
    m_placed = frame;
    const QPoint client =
        centredClientPosition(s->geometry(), s->availableGeometry(), frame.value_or(QMargins()),
                              m_window->devicePixelRatioF(), m_size);
    // setGeometry() places the client area whether or not the toolkit knows the frame yet
    // (move() places the frame's corner once it does).
    if (m_window->geometry().topLeft() != client)
        m_window->setGeometry(QRect(client, m_size));
}

std::optional<QMargins> Placement::measuredFrame() const {
    // The window's outermost ancestor below the root is the frame.
    xcb_connection_t *c = connection();
    xcb_window_t frame = m_xid;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    if (frame == m_xid)
        return std::nullopt; // not framed (yet)
    const auto askOuter = xcb_get_geometry(c, frame);
    const auto askClient = xcb_get_geometry(c, m_xid);
    const auto askOffset = xcb_translate_coordinates(c, m_xid, frame, 0, 0);
    const Reply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, askOuter, nullptr));
    const Reply<xcb_get_geometry_reply_t> client(xcb_get_geometry_reply(c, askClient, nullptr));
    const Reply<xcb_translate_coordinates_reply_t> offset(
        xcb_translate_coordinates_reply(c, askOffset, nullptr));
    if (!outer || !client || !offset)
        return std::nullopt;
    const QMargins margins(offset->dst_x, offset->dst_y,
                           outer->width - client->width - offset->dst_x,
                           outer->height - client->height - offset->dst_y);
    // A placeholder smaller than the window (a tiling manager's first frame) is not the frame.
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return std::nullopt;
    return margins;
}

std::optional<QMargins> Placement::knownFrame(std::chrono::milliseconds wait) const {
    if (!m_xid)
        return std::nullopt;
    if (m_frameAtom)
        return readFrame(wait);
    // A window manager that keeps the frame to itself shows it once the window is mapped.
    return m_window->isVisible() ? measuredFrame() : std::nullopt;
}

void Placement::frameChanged() {
    if (!m_window->isVisible())
        return;
    const std::optional<QMargins> frame = knownFrame(std::chrono::milliseconds(0));
    if (frame && frame != m_placed)
        centre();
}

bool Placement::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    bool changed = false;
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        // The window manager has set the frame it puts around the window, or changed it.
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        changed = m_frameAtom && property->window == m_xid && property->atom == m_frameAtom;
        break;
    }
    case XCB_REPARENT_NOTIFY:
        // Into a frame, or from a placeholder into the real one.
        changed = !m_frameAtom &&
                  static_cast<const xcb_reparent_notify_event_t *>(message)->window == m_xid;
        break;
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = static_cast<const xcb_configure_notify_event_t *>(message);
        if (configure->window != m_xid)
            break;
        changed = !m_frameAtom;
        // The toolkit hands a new size on to the window later than it reads it; a size the
        // window manager gives while a resize of ours is on its way can be lost there, and the
        // X window stay larger than the widget believes. Checked against the X window itself.
        m_xSize = QSize(configure->width, configure->height);
        if (m_xSize == devicePixels(m_size, m_window->devicePixelRatioF())) {
            m_xAsks = 0;
        } else if (!m_xCheckPending) {
            m_xCheckPending = true;
            QTimer::singleShot(0, this, &Placement::keepNormal);
        }
        break;
    }
    default:
        break;
    }
    if (changed)
        QTimer::singleShot(0, this, &Placement::frameChanged);
    return false;
}

void Placement::keepNormal() {
    m_xCheckPending = false;
    // Never maximised or full screen, whoever asks: the board keeps its size. The state goes
    // first: a Wayland compositor holds a maximised window to the size it gave it.
    const Qt::WindowStates state = m_window->windowState();
    const QSize device = devicePixels(m_size, m_window->devicePixelRatioF());
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_window->setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        // On Wayland the toolkit gives the window its normal size back once the compositor
        // has let go of the state; a size set before would break the compositor's rule.
        m_leavingState = m_wayland;
    } else if (m_window->size() != m_size) {
        if (!m_leavingState)
            m_window->resize(m_size); // a window manager forced another size
    } else if (m_xid && m_xSize.isValid() && m_xSize != device && m_xAsks < kXAsksAtMost) {
        // The widget has its size but the X window has not: asked of the X window itself, a
        // few times at most, for a window manager that refuses it.
        ++m_xAsks;
        const std::uint32_t values[] = {static_cast<std::uint32_t>(device.width()),
                                        static_cast<std::uint32_t>(device.height())};
        xcb_connection_t *c = connection();
        xcb_configure_window(c, m_xid, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c);
    } else {
        m_leavingState = false;
    }
}

bool Placement::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // A window manager that keeps the frame to itself: measured once mapped.
        if (m_xid && !m_frameAtom)
            QTimer::singleShot(0, this, &Placement::frameChanged);
        break;
    case QEvent::WindowStateChange:
    case QEvent::Resize:
        if (m_window->size() != m_size ||
            (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            QTimer::singleShot(0, this, &Placement::keepNormal);
        break;
    default:
        break;
    }
    return false;
}

} // namespace lemvaro
