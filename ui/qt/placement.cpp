#include "placement.h"

#include "x11window.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace lemvaro {

Q_DECLARE_LOGGING_CATEGORY(lcPlacement)

namespace {

// How long the first show waits for a window manager that was asked about its frame and has
// not answered; the window is centred again when it does.
constexpr std::chrono::milliseconds kFrameWaitAtMost(200);
// How many times, in one frame, the window is moved again to its place when the window manager
// left it elsewhere before it was ever seen there (one that places windows itself is not asked
// for ever), and the pauses before each such move is looked at.
constexpr int kMovesAgainAtMost = 8;
constexpr std::chrono::milliseconds kFirstMoveLook(50);
constexpr std::chrono::milliseconds kMoveLookAtMost(1600);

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
    : QObject(window), m_window(window), m_size(window->minimumSize()),
      m_movesAgainLeft(kMovesAgainAtMost), m_movePause(kFirstMoveLook) {
    // On its monitor before the native window is made, or the toolkit moves it to the monitor
    // its first geometry lies on: the window's one place, the frame not known yet.
    if (QScreen *target = screenForNewWindow()) {
        m_screen = target;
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
        // Moved or framed anew: is the window where it was sent? (Once it has been seen there,
        // a move is the player's own.)
        connect(
            m_x11, &X11Window::configured, this,
            [this] {
                if (!m_seenInPlace)
                    frameChanged();
            },
            Qt::QueuedConnection);
        connect(m_x11, &X11Window::framedAnew, this, [this] {
            m_movesAgainLeft = kMovesAgainAtMost;
            m_movePause = kFirstMoveLook;
        });
        m_moveLook.setSingleShot(true);
        connect(&m_moveLook, &QTimer::timeout, this, &Placement::frameChanged);
    }
}

Placement::~Placement() = default;

QScreen *Placement::screen() const {
    // Not the window's own: while a window manager takes the window in, the toolkit may
    // believe it at the desktop's corner, on whatever monitor lies there.
    return m_screen ? m_screen.get() : m_window->screen();
}

std::optional<place::Margins> Placement::knownFrame() const {
    return m_x11 ? m_x11->frame() : std::nullopt;
}

void Placement::centre() {
    const QScreen *s = screen();
    if (!s)
        return;
    m_placed = knownFrame();
    const QPoint client =
        clientCornerOn(s, m_size, s->devicePixelRatio(), m_placed.value_or(place::Margins{}));
    // setGeometry() places the client area whether or not the toolkit knows the frame yet
    // (move() places the frame's corner once it does).
    if (m_window->geometry().topLeft() != client)
        m_window->setGeometry(QRect(client, m_size));
}

void Placement::centreForFrame() {
    const std::optional<place::Margins> frame = knownFrame();
    if (!frame)
        return;
    if (frame != m_placed)
        centre();
    else
        seeInPlace(*frame);
}

void Placement::seeInPlace(const place::Margins &frame) {
    // The same frame, but the window may not be where it was sent: KWin, starting, frames the
    // window where it stood before its frame was known and may not act on a move for a while;
    // a manager replaced as the game starts (kwin_x11 --replace) lets go of the window and the
    // new one frames it again, dropping a move that was on its way.
    // Until the window has once been seen in its place, it is sent there again, looked at after
    // growing pauses; a move on its way is looked at when its pause ends.
    if (m_seenInPlace || m_moveLook.isActive())
        return;
    const QScreen *s = screen();
    const std::optional<place::Point> at = m_x11->rootPosition();
    if (!s || !at)
        return;
    const double ratio = s->devicePixelRatio();
    const QPoint client = clientCornerOn(s, m_size, ratio, frame);
    // The toolkit counts from the monitor's corner in steps of its pixel ratio.
    const QPoint origin = s->geometry().topLeft();
    const place::Point want{
        origin.x() + static_cast<int>(std::lround((client.x() - origin.x()) * ratio)),
        origin.y() + static_cast<int>(std::lround((client.y() - origin.y()) * ratio))};
    if (std::abs(at->x - want.x) <= 1 && std::abs(at->y - want.y) <= 1) {
        m_seenInPlace = true;
        return;
    }
    if (m_movesAgainLeft == 0)
        return;
    --m_movesAgainLeft;
    qCDebug(lcPlacement) << "moved again: at" << at->x << at->y << "not" << want.x << want.y;
    // The toolkit may still believe the window stands where it was sent, and would not ask.
    m_x11->moveTo(want);
    m_moveLook.start(m_movePause);
    m_movePause = std::min(m_movePause * 2, kMoveLookAtMost);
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
