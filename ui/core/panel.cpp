#include "panel.h"

#include "layout.h"
#include "windowplace.h"

#include <algorithm>
#include <cmath>
#include <string>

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

std::string panelPlaceCss() {
    // Centred on whole CSS pixels, a half up and left; in a viewport too small for it, its top
    // left corner in view.
    const auto centred = [](const char *side, int length) {
        const std::string half = "50% - " + std::to_string(length / 2) + "px";
        return std::string(side) + ":max(0px,calc(" + half + "));" + side + ":max(0px,round(down," +
               half + ",1px));";
    };
    return centred("left", layout::kClientWidth) + centred("top", layout::kClientHeight);
}

} // namespace lemvaro::web
