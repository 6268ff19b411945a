#pragma once

#include "windowplace.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>

#include <chrono>
#include <cstdint>
#include <optional>

class QTimer;

namespace lemvaro {

// The window as the X server and the window manager see it: what the program asks of the
// window manager, and what it answers, in the X11 protocol. Made for a native window that is
// not yet mapped, on X11 only.
//
// The window manager is asked about the frame it will put around the window before the window
// is mapped (_NET_REQUEST_FRAME_EXTENTS), and answers by setting _NET_FRAME_EXTENTS; one that
// tells nothing of its frame shows it once it has framed the window, in the window tree. The
// Motif hints say the window can be moved, minimised and closed, not resized or maximised.
//
// A window manager that is starting up may take a map request and never act on it (openbox
// and mutter both drop one that comes while they start): the window would stay unmapped for
// good, with nothing on the screen. Until the window is first mapped or framed it is looked
// at after growing pauses, and asked to map again while it still stands unmapped and unframed.
class X11Window : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    X11Window(std::uint32_t window, QObject *parent);
    ~X11Window() override;

    // The window manager was asked about the frame, and will answer before it maps the window.
    bool frameAsked() const { return m_asked; }
    // The frame as the window manager tells it, or as it stands in the window tree where it
    // has told nothing (one that came after the window was made may yet tell it); none before
    // the window manager has answered or framed the window (or a tiling manager's
    // placeholder, smaller than the window).
    std::optional<place::Margins> frame() const;
    // Where the client area's top left corner stands on the screen, in device pixels, as the X
    // server has it now (the toolkit learns it later); none while it is not on the screen.
    std::optional<place::Point> rootPosition() const;
    // Asks the X window itself to put its client area's corner at `at` on the screen (device
    // pixels), past the toolkit, which would not ask for a place it believes the window has.
    void moveTo(place::Point at);
    // Asks the X window itself for `size` device pixels, past the toolkit.
    void resize(QSize size);
    // The toolkit has been asked to map the window: sees that it is mapped (or framed) in the
    // end, asking again where a window manager has let the request go.
    void seeMapped();

  signals:
    // The window manager has told or changed the frame, or may have (it framed the window or
    // moved it, where it tells nothing).
    void frameChanged();
    // A window manager has taken the window into a frame (again: KWin, starting, lets go of
    // the windows it has just framed and frames them anew).
    void framedAnew();
    // The X window has this size in device pixels (a ConfigureNotify).
    void configured(QSize size);

  protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  private:
    void fixWindowManagerHints();
    void askFrame();
    std::optional<place::Margins> measuredFrame() const;
    void checkMapped();
    void mappedOrFramed();

    std::uint32_t m_window;        // the X window
    std::uint32_t m_frameAtom = 0; // _NET_FRAME_EXTENTS
    bool m_frameTold = false;      // the window manager said it sets it, when the window was made
    bool m_asked = false;
    QTimer *m_mapCheck = nullptr;             // the next look at an unmapped window
    std::chrono::milliseconds m_mapPause{0};  // before that look
    std::chrono::milliseconds m_mapWaited{0}; // since the toolkit mapped the window
    bool m_seenMapped = false;                // mapped or framed at least once
};

} // namespace lemvaro
