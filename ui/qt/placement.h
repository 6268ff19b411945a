#pragma once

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
// outer frame centred, the title bar within reach) and keeps it there at its fixed size.
//
// On X11 the window manager's frame is asked for before the window is mapped, and the window
// is first shown once the answer has come (or a moment has passed without one), so the first
// place is the final one; should the frame the window manager finally puts around the window
// differ (a tiling manager maps it first in a placeholder), the window is centred again on
// the real one. A maximised or full-screen state that a window manager or compositor imposes
// is undone at once.
class Placement : public QObject {
    Q_OBJECT
  public:
    // Made after the window has its flags and fixed size; creates its native window
    // (unmapped) and asks the window manager about the frame.
    explicit Placement(QWidget *window);
    ~Placement() override;

    // Centres the window by its outer size, with the frame known so far.
    void centre();
    // The window's first show, held until the window manager has told its frame: true when
    // it is held, and `show` is called once the window stands where it belongs.
    bool holdShow(std::function<void()> show);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    std::optional<place::Margins> knownFrame() const;
    void frameChanged();
    void releaseShow();
    void configured(QSize size);
    void keepNormal();

    QWidget *m_window;
    QSize m_size;                           // the fixed client size
    X11Window *m_x11 = nullptr;             // the X window and its window manager; none off X11
    bool m_wayland = false;                 // a native Wayland window
    bool m_leavingState = false;            // maximised or full screen, asked to be normal again
    std::function<void()> m_heldShow;       // the first show, waiting for the frame
    QSize m_xSize;                          // the X window's size in its last ConfigureNotify
    bool m_xCheckPending = false;           // keepNormal queued for that size
    int m_xAsks = 0;                        // X resizes asked since the X window got m_xSize
    bool m_xAnswered = false;               // a ConfigureNotify came since the last X resize
    std::optional<place::Margins> m_placed; // the frame the window was last centred for
};

} // namespace lemvaro
