// Where the page's panel stands in the viewport, and at what size, with a mouse and on a touch
// screen.
#include "panel.h"

#include "layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace lemvaro::web {
namespace {

TEST(PanelTest, ThePanelKeepsItsSizeWithAMouseAndFillsATouchScreen) {
    using namespace layout;
    struct {
        double width, height, ratio;
        bool coarse;
        double scale; // CSS pixels per layout pixel
        int pitch;    // device pixels per tile
        const char *what;
    } const cases[] = {
        {640, 480, 1, false, 1, 36, "a desktop"},
        {641, 481, 2, false, 1, 72, "a desktop at 2x"},
        {1280, 960, 1.25, false, 1, 45, "a desktop at 125 %"},
        {300, 200, 1, false, 1, 36, "a small desktop window: the page scrolls"},
        {390, 844, 3, true, 130.0 / 108, 130, "a phone upright: the width fills"},
        {844, 390, 3, true, 141.0 / 108, 141, "the phone on its side: the height fills"},
        {960, 540, 2, true, 130.0 / 72, 130, "a tablet on its side"},
        {1366, 1024, 2, true, 2, 144, "a big tablet: twice the window, no more"},
        {320, 568, 2, true, 71.0 / 72, 71, "a small phone: the panel shrinks to fit"},
    };
    for (const auto &c : cases) {
        const Panel p = panelIn(c.width, c.height, c.ratio, c.coarse);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.what;
        EXPECT_EQ(p.pitch, c.pitch) << c.what;
        // The pictures are drawn for the device pixels a tile covers.
        EXPECT_EQ(std::lround(kPitch * p.pictureRatio), c.pitch) << c.what;
        EXPECT_DOUBLE_EQ(kPitch * p.scale * c.ratio, c.pitch) << c.what;
        // The board on whole device pixels, within half of one of where the layout has it.
        for (const auto &[at, layoutAt] :
             {std::pair{p.boardLeft, kBoardLeft}, std::pair{p.boardTop, kBoardTop}}) {
            EXPECT_DOUBLE_EQ(at * c.ratio, std::round(at * c.ratio)) << c.what;
            EXPECT_LE(std::abs(at - layoutAt * p.scale), 0.5 / c.ratio + 1e-9) << c.what;
        }
        // Inside the viewport where it fits, centred on whole CSS pixels; else at the top left.
        const double width = kClientWidth * p.scale, height = kClientHeight * p.scale;
        for (const auto &[room, size, at] :
             {std::tuple{c.width, width, p.left}, std::tuple{c.height, height, p.top}}) {
            EXPECT_DOUBLE_EQ(at, std::round(at)) << c.what;
            if (size <= room)
                EXPECT_LE(std::abs(at - (room - size) / 2), 0.5) << c.what;
            else
                EXPECT_EQ(at, 0) << c.what;
        }
        if (c.coarse && p.scale < kLargestTouchScale) { // it fills the width or the height
            EXPECT_LT(std::min(c.width - width, c.height - height), kClientWidth / 36.0 * c.ratio)
                << c.what;
        }
    }
}

} // namespace
} // namespace lemvaro::web
