// A label's font steps down only when its text would not fit.
#include "textfit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lemvaro {
namespace {

TEST(TextFitTest, AWideFaceStepsDownUntilTheTextFits) {
    const layout::Control &message = layout::kMessage; // 169 px wide, 21 px bold
    // A face whose text is `perPixel` device pixels wide per pixel of font size.
    struct Case {
        double scale;
        double perPixel;
        int pixels;
    } cases[] = {
        {1, 7.0, 21},   // the Gothic: 147 px, fits
        {1, 8.0, 21},   // 168 px: fits with a pixel to spare
        {1, 8.1, 20},   // 170 px: a pixel too wide
        {1, 10.0, 16},  // a wide stand-in: 160 px at 16
        {2, 10.0, 33},  // at 2x: 338 px of room
        {1, 1000.0, 1}, // nothing fits: the smallest size, never 0
    };
    for (const Case &c : cases) {
        int measured = 0;
        const int pixels = fittedFontPixels(message, c.scale, [&](int px) {
            ++measured;
            return px * c.perPixel;
        });
        EXPECT_EQ(pixels, c.pixels) << c.perPixel << " at " << c.scale;
        EXPECT_GE(measured, 1);
    }
}

} // namespace
} // namespace lemvaro
