#pragma once

#include "platform.h"
#include "windowplace.h"

#include <QObject>
#include <QRect>
#include <QSize>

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
    std::optional<place::Margins> knownFrame() const;
    void centre();         // by the frame known so far
    void centreForFrame(); // again, where the frame known differs from the one placed for
    void frameChanged();
    void releaseShow();

    QWidget *m_window;
    QSize m_size;                           // the fixed client size
    X11Window *m_x11 = nullptr;             // the X window and its window manager; none off X11
    std::function<void()> m_heldShow;       // the first show, waiting for the frame
    std::optional<place::Margins> m_placed; // the frame the window was last centred for
};

} // namespace lemvaro
