#pragma once

#include <QMargins>

#include <chrono>
#include <cstdint>
#include <optional>

class QWidget;

namespace lemvaro {

// The frame the window manager will put around a window, asked for before the window is
// mapped (the _NET_REQUEST_FRAME_EXTENTS request of X11 window managers), so that the window
// can be placed by its outer size from the start instead of jumping once the frame shows.
// The question goes out when the probe is made and the answer is read by margins(), so the
// window manager can answer while the window builds its controls.
class FrameMarginsProbe {
  public:
    FrameMarginsProbe() = default;
    // Creates the window's native window (unmapped) and asks; does nothing off X11 or when
    // the window manager does not offer the request.
    explicit FrameMarginsProbe(QWidget *window);

    // The answer in the screen's own pixels (not the toolkit's scaled ones), waiting for it
    // up to `wait`; empty where none comes.
    std::optional<QMargins> margins(std::chrono::milliseconds wait) const;

  private:
    std::uint32_t m_window = 0;  // the X window asked about; 0 when nothing was asked
    std::uint32_t m_extents = 0; // the _NET_FRAME_EXTENTS atom
};

} // namespace lemvaro
