#pragma once

#include "platform.h"
#include "windowplace.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace lemvaro {

class X11Window;

// A monitor as the toolkit tells it, for the rule of where the window opens: its corner in
// device pixels, its size and work area in logical pixels at `ratio`, counted from that corner.
place::Monitor placeMonitor(const QRect &geometry, const QRect &available, double ratio,
                            bool primary);

// Puts the window in its place (ui/core/windowplace.h: the monitor under the pointer, the
// outer frame centred, the title bar within reach), once, as it is made.
//
// On X11 the window manager's frame is asked for before the window is mapped, and the window
// is first shown once the answer has come (or a moment has passed without one), so the first
// place is the final one; should the frame the window manager tells differ from the one the
// window was placed for (a tiling manager maps it first in a placeholder), the window is
// centred again on the real one. Keeping its size is SizeKeeper's (keepsize.h).
class Placement : public QObject {
    Q_OBJECT
  public:
    // Made after the window has its flags and fixed size; places it, and on X11 creates its
    // native window (unmapped) and asks the window manager about the frame.
    Placement(QWidget *window, WindowSystem system);
    ~Placement() override;

    // The window's first show, held until the window manager has told its frame: true when
    // it is held, and `show` is called once the window stands where it belongs.
    bool holdShow(std::function<void()> show);
    // The X window and its window manager; none off X11.
    X11Window *x11() const { return m_x11; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QScreen *screen() const; // the monitor the window belongs on
    std::optional<place::Margins> knownFrame() const;
    void centre();         // by the frame known so far
    void centreForFrame(); // again, where the frame known differs from the one placed for
    void seeInPlace(const place::Margins &frame); // and sends it there until seen there once
    void frameChanged();
    void releaseShow();

    QWidget *m_window;
    QPointer<QScreen> m_screen;             // chosen as the window was made
    QSize m_size;                           // the fixed client size
    X11Window *m_x11 = nullptr;             // the X window and its window manager; none off X11
    std::function<void()> m_heldShow;       // the first show, waiting for the frame
    std::optional<place::Margins> m_placed; // the frame the window was last centred for
    bool m_seenInPlace = false;             // once framed where it belongs
    int m_movesAgainLeft;                   // moves sent again while it is not, in this frame
    std::chrono::milliseconds m_movePause;  // before the next move sent again is looked at
    QTimer m_moveLook;                      // looks at a move sent again
};

} // namespace lemvaro
