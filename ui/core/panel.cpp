#include "panel.h"

#include "layout.h"
#include "windowplace.h"

#include <algorithm>
#include <cmath>

namespace lemvaro::web {

Panel panelIn(double width, double height, double ratio, bool coarse) {
    using namespace layout;
    Panel panel;
    if (!(ratio > 0))
        ratio = 1;
    double scale = 1;
    if (coarse && width > 0 && height > 0)
        scale = std::min({width / kClientWidth, height / kClientHeight, kLargestTouchScale});
    if (coarse) {
        // Whole device pixels per tile (the small allowance keeps 3 x 130/108 from landing
        // a hair under 130).
        panel.pitch = std::max(1, static_cast<int>(std::floor(kPitch * scale * ratio + 1e-9)));
        panel.pictureRatio = panel.pitch / static_cast<double>(kPitch);
        panel.scale = panel.pictureRatio / ratio;
    } else {
        panel.pitch = static_cast<int>(std::lround(kPitch * ratio));
        panel.pictureRatio = ratio;
    }
    const auto onDevicePixels = [ratio](double at) { return std::round(at * ratio) / ratio; };
    panel.boardLeft = onDevicePixels(kBoardLeft * panel.scale);
    panel.boardTop = onDevicePixels(kBoardTop * panel.scale);
    // Centred as the desktop's windows are, the viewport standing for the monitor, on whole
    // CSS pixels: those a page's layout places exactly (on whole device pixels at a ratio of
    // 1, 2 or 3), where a third of a pixel would be a hair off.
    const place::Box viewport{0, 0, width * ratio, height * ratio};
    const place::Point corner =
        place::clientCorner({viewport, viewport, ratio, true}, kClientWidth * panel.pictureRatio,
                            kClientHeight * panel.pictureRatio, {});
    panel.left = corner.x;
    panel.top = corner.y;
    return panel;
}

} // namespace lemvaro::web
