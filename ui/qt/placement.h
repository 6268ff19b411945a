#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <cstdint>
#include <optional>

class QWidget;
class QScreen;

namespace lemvaro {

// Where the client area's top-left goes (in the toolkit's logical coordinates) so that the
// window, frame included, is centred on `monitor`. `frame` is the window manager's frame in
// the screen's own pixels (it is not scaled with the window), `ratio` the monitor's device
// pixel ratio, `client` the client size in logical pixels. Logical positions on a monitor
// count from its top-left corner in steps of `ratio` screen pixels, so the result is the
// reachable position nearest the exact centre. When the frame does not fit in `workArea`
// (the monitor less its panels) it is moved inside, and where it is larger its top-left
// stays inside, so that the title bar can always be grabbed.
QPoint centredClientPosition(const QRect &monitor, const QRect &workArea, const QMargins &frame,
                             double ratio, const QSize &client);

// Puts the window in its place: on the monitor that holds the pointer (the primary one when
// that is unknown), centred by its outer size, and kept there at its fixed size.
//
// On X11 the window manager's frame is asked for before the window is mapped (the
// _NET_REQUEST_FRAME_EXTENTS request), so the first place is the final one; should the frame
// the window manager finally puts around the window differ (a tiling manager maps it first
// in a placeholder), the window is centred again on the real one. The window-manager hints
// say the window can be moved, minimised and closed but not resized or maximised, and a
// maximised or full-screen state that a window manager or compositor imposes is undone at
// once.
class Placement : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Made after the window has its flags and fixed size; creates its native window
    // (unmapped) and asks the window manager about the frame.
    explicit Placement(QWidget *window);
    ~Placement() override;

    // Centres the window by its outer size. Before the window shows, this waits briefly for
    // the window manager's answer about the frame.
    void centre();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  private:
    void askFrame();
    void fixWindowManagerHints();
    std::optional<QMargins> readFrame(std::chrono::milliseconds wait) const;
    std::optional<QMargins> measuredFrame() const;
    std::optional<QMargins> knownFrame(std::chrono::milliseconds wait) const;
    void frameChanged();
    void keepNormal();

    QWidget *m_window;
    QSize m_size;                     // the fixed client size
    std::uint32_t m_xid = 0;          // the X window; 0 off X11
    std::uint32_t m_frameAtom = 0;    // _NET_FRAME_EXTENTS, where the window manager sets it
    bool m_asked = false;             // the window manager was asked about the frame
    bool m_wayland = false;           // a native Wayland window
    bool m_leavingState = false;      // maximised or full screen, asked to be normal again
    QSize m_xSize;                    // the X window's size in its last ConfigureNotify
    bool m_xCheckPending = false;     // keepNormal queued for that size
    int m_xAsks = 0;                  // X resizes asked in a row without the size coming back
    std::optional<QMargins> m_placed; // the frame the window was last centred for
};

} // namespace lemvaro
