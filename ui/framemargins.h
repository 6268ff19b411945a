#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace lemvaro {

// The frame the window manager will put around `window`, asked for before the window is
// mapped (the _NET_REQUEST_FRAME_EXTENTS request of X11 window managers), so that the window
// can be placed by its outer size from the start instead of jumping once the frame shows.
// Empty where the platform or the window manager cannot say.
std::optional<QMargins> expectedFrameMargins(QWidget *window);

} // namespace lemvaro
