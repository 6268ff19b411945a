// The toolkit's picture of a monitor, handed to the rule of where the window opens: its
// corner in device pixels, its size and work area in logical pixels counted from that corner.
#include "placement.h"

#include <gtest/gtest.h>

#include <utility>

namespace lemvaro {
namespace {

TEST(PlacementTest, AMonitorIsToldInDevicePixels) {
    struct Case {
        const char *what;
        QRect geometry, available; // logical, as the toolkit reports them
        double ratio;
        place::Box bounds, workArea; // device pixels
    } const cases[] = {
        {"1x", {0, 0, 1280, 1024}, {0, 30, 1280, 994}, 1, {0, 0, 1280, 1024}, {0, 30, 1280, 994}},
        // 1280 x 1024 device pixels are 1024 x 819 logical ones; a 30-pixel panel is 24.
        {"1.25x above another",
         {0, -1024, 1024, 819},
         {0, -1000, 1024, 795},
         1.25,
         {0, -1024, 1280, 1023.75},
         {0, -994, 1280, 993.75}},
        {"2x right of another",
         {1280, 0, 640, 512},
         {1300, 0, 620, 512},
         2,
         {1280, 0, 1280, 1024},
         {1320, 0, 1240, 1024}},
    };
    for (const Case &c : cases) {
        const place::Monitor m = placeMonitor(c.geometry, c.available, c.ratio, true);
        for (const auto &[told, want] :
             {std::pair{m.bounds, c.bounds}, std::pair{m.workArea, c.workArea}}) {
            EXPECT_DOUBLE_EQ(told.left, want.left) << c.what;
            EXPECT_DOUBLE_EQ(told.top, want.top) << c.what;
            EXPECT_DOUBLE_EQ(told.width, want.width) << c.what;
            EXPECT_DOUBLE_EQ(told.height, want.height) << c.what;
        }
        EXPECT_DOUBLE_EQ(m.unit, c.ratio) << c.what;
    }
}

} // namespace
} // namespace lemvaro
