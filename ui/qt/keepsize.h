#pragma once

#include "platform.h"
#include "windowstate.h"

#include <QObject>
#include <QSize>

class QWidget;

namespace lemvaro {

class X11Window;

// Keeps the window normal at its fixed size against window managers and compositors: a
// maximised or full-screen state that one imposes is undone at once, and a size it forces is
// answered with the window's own (windowstate::Keeper decides; this carries it out on the
// toolkit and, past it, on the X window).
class SizeKeeper : public QObject {
    Q_OBJECT
  public:
    // Made after the window has its fixed size; `x11` is its X window (Placement), none off
    // X11.
    SizeKeeper(QWidget *window, WindowSystem system, X11Window *x11);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void configured(QSize size);
    void keepNormal();

    QWidget *m_window;
    QSize m_size;               // the fixed client size
    X11Window *m_x11 = nullptr; // the X window and its window manager; none off X11
    windowstate::Keeper m_keeper;
    QSize m_xSize;                // the X window's size in its last ConfigureNotify
    bool m_xCheckPending = false; // keepNormal queued for that size
    int m_xAsks = 0;              // X resizes asked since the X window got m_xSize
    bool m_xAnswered = false;     // a ConfigureNotify came since the last X resize
};

} // namespace lemvaro
