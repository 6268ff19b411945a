#include "keepsize.h"

#include "x11window.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace lemvaro {

// What the window is told and what it asks in turn, for QT_LOGGING_RULES="lemvaro.placement=true".
Q_LOGGING_CATEGORY(lcPlacement, "lemvaro.placement", QtWarningMsg)

namespace {

// X resizes asked in a row before giving in to a window manager that keeps answering them with
// the same other size.
constexpr int kXAsksAtMost = 3;

QSize devicePixels(const QSize &logical, double ratio) {
    return QSize(place::devicePixels(logical.width(), ratio),
                 place::devicePixels(logical.height(), ratio));
}

windowstate::State stateOf(Qt::WindowStates state) {
    if (state & Qt::WindowFullScreen)
        return windowstate::State::FullScreen;
    if (state & Qt::WindowMaximized)
        return windowstate::State::Maximised;
    if (state & Qt::WindowMinimized)
        return windowstate::State::Minimised;
    return windowstate::State::Normal;
}

} // namespace

SizeKeeper::SizeKeeper(QWidget *window, WindowSystem system, X11Window *x11)
    : QObject(window), m_window(window), m_size(window->minimumSize()), m_x11(x11),
      // On Wayland the toolkit gives the window its normal size back once the compositor has
      // let go of a state; a size set before would break the compositor's rule.
      m_keeper(system == WindowSystem::Wayland) {
    // On Wayland the fixed size goes to the compositor as the toplevel's minimum and maximum
    // size with its first commit: a compositor that draws the title bar then offers no
    // maximise. Where the toolkit draws the title bar itself, its maximise button is there
    // whatever the window's hints, and a compositor that maximises a window requires the size
    // it gave (weston ends a client that keeps a fixed one): there the window takes that size
    // for the moment, then goes back to its own.
    if (system == WindowSystem::Wayland &&
        !compositorDrawsTitleBars(std::chrono::milliseconds(500)).value_or(false)) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(m_size);
    }
    if (m_x11)
        connect(m_x11, &X11Window::configured, this, &SizeKeeper::configured);
    window->installEventFilter(this);
}

void SizeKeeper::configured(QSize size) {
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
        QTimer::singleShot(0, this, &SizeKeeper::keepNormal);
    }
}

void SizeKeeper::keepNormal() {
    m_xCheckPending = false;
    const Qt::WindowStates state = m_window->windowState();
    const QSize device = devicePixels(m_size, m_window->devicePixelRatioF());
    qCDebug(lcPlacement) << "keep normal: state" << state << "widget" << m_window->size()
                         << "X window" << m_xSize << "asks" << m_xAsks;
    const windowstate::Action action = m_keeper.found(stateOf(state), m_window->size() == m_size);
    if (action.leaveState) {
        m_window->setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        return;
    }
    if (action.ownSize)
        m_window->resize(m_size); // a window manager forced another size
    // The toolkit's idea of the X window's geometry can lag behind the X window: it may take a
    // resize of its own for done and send nothing, or even send its old size again once the
    // window is back at ours. Whenever the X window is not at its size it is asked directly as
    // well: once per size the window manager gives, a few times in a row at most for one that
    // keeps refusing.
    if (m_x11 && m_xSize.isValid() && m_xSize != device && m_xAnswered && m_xAsks < kXAsksAtMost) {
        ++m_xAsks;
        m_xAnswered = false;
        m_x11->resize(device);
    }
}

bool SizeKeeper::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window &&
        (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize) &&
        (m_window->size() != m_size ||
         (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))))
        QTimer::singleShot(0, this, &SizeKeeper::keepNormal);
    return false;
}

} // namespace lemvaro
