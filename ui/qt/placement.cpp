#include "placement.h"

#include "platform.h"
#include "x11window.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <vector>

namespace lemvaro {

// What the window is told and what it asks in turn, for QT_LOGGING_RULES="lemvaro.placement=true".
Q_LOGGING_CATEGORY(lcPlacement, "lemvaro.placement", QtWarningMsg)

namespace {

// X resizes asked in a row before giving in to a window manager that keeps answering them with
// the same other size.
constexpr int kXAsksAtMost = 3;
// How long the first show waits for a window manager that was asked about its frame and has
// not answered; the window is centred again when it does.
constexpr std::chrono::milliseconds kFrameWaitAtMost(200);

QSize devicePixels(const QSize &logical, double ratio) {
    return QSize(place::devicePixels(logical.width(), ratio),
                 place::devicePixels(logical.height(), ratio));
}

// The monitor where the player is looking: the one under the pointer, else the primary one.
QScreen *screenForNewWindow() {
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    std::vector<place::Monitor> monitors;
    for (const QScreen *s : screens)
        monitors.push_back(placeMonitor(s->geometry(), s->availableGeometry(),
                                        s->devicePixelRatio(),
                                        s == QGuiApplication::primaryScreen()));
    const QPoint pointer = QCursor::pos();
    return screens[static_cast<qsizetype>(
        place::monitorUnder(monitors, place::Point{pointer.x(), pointer.y()}))];
}

QPoint clientCornerOn(const QScreen *screen, const QSize &client, double ratio,
                      const place::Margins &frame) {
    const place::Monitor monitor =
        placeMonitor(screen->geometry(), screen->availableGeometry(), ratio, false);
    const QSize device = devicePixels(client, ratio);
    const place::Point at = place::clientCorner(monitor, device.width(), device.height(), frame);
    return QPoint(at.x, at.y);
}

} // namespace

place::Monitor placeMonitor(const QRect &geometry, const QRect &available, double ratio,
                            bool primary) {
    // The toolkit keeps a monitor's corner in device pixels and counts logical pixels from it.
    const QPoint origin = geometry.topLeft();
    return {{static_cast<double>(origin.x()), static_cast<double>(origin.y()),
             geometry.width() * ratio, geometry.height() * ratio},
            {origin.x() + (available.left() - origin.x()) * ratio,
             origin.y() + (available.top() - origin.y()) * ratio, available.width() * ratio,
             available.height() * ratio},
            ratio,
            primary};
}

Placement::Placement(QWidget *window)
    : QObject(window), m_window(window), m_size(window->minimumSize()) {
    // On its monitor before the native window is made, or the toolkit moves it to the monitor
    // its first geometry lies on.
    if (QScreen *target = screenForNewWindow()) {
        window->setScreen(target);
        window->setGeometry(
            QRect(clientCornerOn(target, m_size, target->devicePixelRatio(), {}), m_size));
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
    if (onX11()) {
        // The native window is made now, not yet mapped.
        m_x11 = new X11Window(static_cast<std::uint32_t>(window->winId()), this);
        connect(m_x11, &X11Window::frameChanged, this, &Placement::frameChanged,
                Qt::QueuedConnection);
        connect(m_x11, &X11Window::configured, this, &Placement::configured);
    }
}

Placement::~Placement() = default;

std::optional<place::Margins> Placement::knownFrame() const {
    return m_x11 ? m_x11->frame() : std::nullopt;
}

void Placement::centre() {
    const QScreen *s = m_window->screen();
    if (!s)
        return;
    m_placed = knownFrame();
    const QPoint client = clientCornerOn(s, m_size, m_window->devicePixelRatioF(),
                                         m_placed.value_or(place::Margins{}));
    // setGeometry() places the client area whether or not the toolkit knows the frame yet
    // (move() places the frame's corner once it does).
    if (m_window->geometry().topLeft() != client)
        m_window->setGeometry(QRect(client, m_size));
}

bool Placement::holdShow(std::function<void()> show) {
    if (!m_heldShow && (!m_x11 || !m_x11->frameAsked() || knownFrame())) {
        centre(); // the frame may have come since the window was last centred
        return false;
    }
    if (!m_heldShow)
        QTimer::singleShot(kFrameWaitAtMost, this, &Placement::releaseShow);
    m_heldShow = std::move(show);
    return true;
}

void Placement::releaseShow() {
    if (!m_heldShow)
        return;
    const std::function<void()> show = std::move(m_heldShow);
    m_heldShow = nullptr;
    centre();
    show();
}

void Placement::frameChanged() {
    if (m_heldShow) {
        if (knownFrame())
            releaseShow();
        return;
    }
    if (!m_window->isVisible())
        return;
    const std::optional<place::Margins> frame = knownFrame();
    if (frame && frame != m_placed)
        centre();
}

void Placement::configured(QSize size) {
    // The toolkit hands a new size on to the window later than it reads it; a size the window
    // manager gives while a resize of ours is on its way can be lost there, and the X window
    // stay larger than the widget believes. Checked against the X window itself.
    // The asks are counted per size the window manager gives: a new one (it let go of a state,
    // or imposed another) is worth asking about again.
    qCDebug(lcPlacement) << "X window configured" << size << "widget" << m_window->size() << "state"
                         << m_window->windowState();
    if (size != m_xSize)
        m_xAsks = 0;
    m_xSize = size;
    m_xAnswered = true;
    if (m_xSize == devicePixels(m_size, m_window->devicePixelRatioF())) {
        m_xAsks = 0;
    } else if (!m_xCheckPending) {
        m_xCheckPending = true;
        QTimer::singleShot(0, this, &Placement::keepNormal);
    }
}

void Placement::keepNormal() {
    m_xCheckPending = false;
    // Never maximised or full screen, whoever asks: the board keeps its size. The state goes
    // first: a Wayland compositor holds a maximised window to the size it gave it.
    const Qt::WindowStates state = m_window->windowState();
    const QSize device = devicePixels(m_size, m_window->devicePixelRatioF());
    qCDebug(lcPlacement) << "keep normal: state" << state << "widget" << m_window->size()
                         << "X window" << m_xSize << "asks" << m_xAsks;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_window->setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        // On Wayland the toolkit gives the window its normal size back once the compositor
        // has let go of the state; a size set before would break the compositor's rule.
        m_leavingState = m_wayland;
    } else {
        if (m_window->size() != m_size) {
            if (!m_leavingState)
                m_window->resize(m_size); // a window manager forced another size
        } else {
            m_leavingState = false;
        }
        // The toolkit's idea of the X window's geometry can lag behind the X window: it may
        // take a resize of its own for done and send nothing, or even send its old size again
        // once the window is back at ours. Whenever the X window is not at its size it is
        // asked directly as well: once per size the window manager gives, a few times in a
        // row at most for one that keeps refusing.
        if (m_x11 && m_xSize.isValid() && m_xSize != device && m_xAnswered &&
            m_xAsks < kXAsksAtMost) {
            ++m_xAsks;
            m_xAnswered = false;
            m_x11->resize(device);
        }
    }
}

bool Placement::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!m_x11)
            break;
        m_x11->seeMapped();
        // A window manager that keeps the frame to itself: measured once mapped.
        if (!m_x11->frameAsked())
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
