#include "placement.h"

#include "x11window.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <vector>

namespace lemvaro {

namespace {

// How long the first show waits for a window manager that was asked about its frame and has
// not answered; the window is centred again when it does.
constexpr std::chrono::milliseconds kFrameWaitAtMost(200);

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
    const place::Point at = place::clientCorner(monitor, place::devicePixels(client.width(), ratio),
                                                place::devicePixels(client.height(), ratio), frame);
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

Placement::Placement(QWidget *window, WindowSystem system)
    : QObject(window), m_window(window), m_size(window->minimumSize()) {
    // On its monitor before the native window is made, or the toolkit moves it to the monitor
    // its first geometry lies on: the window's one place, the frame not known yet.
    if (QScreen *target = screenForNewWindow()) {
        window->setScreen(target);
        window->setGeometry(
            QRect(clientCornerOn(target, m_size, target->devicePixelRatio(), {}), m_size));
    }
    window->installEventFilter(this);
    if (system == WindowSystem::X11) {
        // The native window is made now, not yet mapped.
        m_x11 = new X11Window(static_cast<std::uint32_t>(window->winId()), this);
        connect(m_x11, &X11Window::frameChanged, this, &Placement::frameChanged,
                Qt::QueuedConnection);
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

void Placement::centreForFrame() {
    const std::optional<place::Margins> frame = knownFrame();
    if (frame && frame != m_placed)
        centre();
}

bool Placement::holdShow(std::function<void()> show) {
    if (!m_heldShow && (!m_x11 || !m_x11->frameAsked() || knownFrame())) {
        centreForFrame(); // the frame may have come since the window was placed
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
    centreForFrame();
    show();
}

void Placement::frameChanged() {
    if (m_heldShow) {
        if (knownFrame())
            releaseShow();
        return;
    }
    if (m_window->isVisible())
        centreForFrame();
}

bool Placement::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window || event->type() != QEvent::Show || !m_x11)
        return false;
    m_x11->seeMapped();
    // A window manager that keeps the frame to itself: measured once mapped.
    if (!m_x11->frameAsked())
        QTimer::singleShot(0, this, &Placement::frameChanged);
    return false;
}

} // namespace lemvaro
