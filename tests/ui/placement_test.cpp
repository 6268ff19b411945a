// Where the window goes: the outer frame centred on its monitor in the screen's own pixels,
// at the logical position nearest the exact centre, kept inside the work area.
#include "layout.h"
#include "placement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace lemvaro {
namespace {

struct PlaceCase {
    const char *name;
    QRect monitor;  // logical, as the toolkit reports it
    QRect workArea; // logical
    QMargins frame; // screen pixels: left, top, right, bottom
    double ratio;
    QPoint client; // where the client area's top-left goes, logical
};

void PrintTo(const PlaceCase &c, std::ostream *os) {
    *os << c.name;
}

class CentredClientPosition : public testing::TestWithParam<PlaceCase> {};

TEST_P(CentredClientPosition, PutsTheFrameWhereItBelongs) {
    const PlaceCase &c = GetParam();
    EXPECT_EQ(centredClientPosition(c.monitor, c.workArea, c.frame, c.ratio,
                                    QSize(layout::kClientWidth, layout::kClientHeight)),
              c.client);
}

// Frames: openbox 1/20/1/1, xfwm4 5/29/5/5, metacity 0/37/0/0 (left, top, right, bottom).
const QMargins kOpenbox(1, 20, 1, 1);
const QMargins kXfwm4(5, 29, 5, 5);
const QMargins kMetacity(0, 37, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Monitors, CentredClientPosition,
    testing::Values(
        // 1280 x 1024 screen pixels at each scale. The outer 326 x 319 frame at 1x centres at
        // (477, 352.5); half a pixel is as near one way as the other.
        PlaceCase{"1x", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, kOpenbox, 1.0, {478, 372}},
        // 405 x 373 client pixels; the exact client corner (437.5, 337.375) is reached at
        // (438, 337.5 -> 338), logical (350, 270).
        PlaceCase{"1.25x", {0, 0, 1024, 819}, {0, 0, 1024, 819}, kXfwm4, 1.25, {350, 270}},
        // 486 x 447 client pixels; the corner (396.75, 298.25): logical 264 -> 396, 199 -> 298.5.
        PlaceCase{"1.5x", {0, 0, 853, 683}, {0, 0, 853, 683}, kOpenbox, 1.5, {264, 199}},
        // 648 x 596 client pixels under a 37-pixel title: the corner (316, 232.5).
        PlaceCase{"2x", {0, 0, 640, 512}, {0, 0, 640, 512}, kMetacity, 2.0, {158, 116}},
        // A monitor left of the primary one.
        PlaceCase{"negative origin",
                  {-1280, 0, 1280, 1024},
                  {-1280, 0, 1280, 1024},
                  kOpenbox,
                  1.0,
                  {-802, 372}},
        // A monitor right of another: its origin stays in screen pixels, its inside scales.
        PlaceCase{"second monitor at 2x",
                  {1280, 0, 640, 512},
                  {1280, 0, 640, 512},
                  kMetacity,
                  2.0,
                  {1438, 116}},
        PlaceCase{"monitor above at 1.25x",
                  {0, -512, 1024, 819},
                  {0, -512, 1024, 819},
                  kXfwm4,
                  1.25,
                  {350, -242}},
        // A panel that is not in the way changes nothing.
        PlaceCase{"panel clear of the window",
                  {0, 0, 1280, 1024},
                  {0, 30, 1280, 994},
                  kOpenbox,
                  1.0,
                  {478, 372}},
        // One in the way: the frame moves up just enough to clear it.
        PlaceCase{"panel under the centred frame",
                  {0, 0, 1280, 400},
                  {0, 0, 1280, 350},
                  kOpenbox,
                  1.0,
                  {478, 51}},
        // Too tall for the work area: the title bar stays at its top.
        PlaceCase{"too tall for the work area",
                  {0, 0, 1280, 400},
                  {0, 100, 1280, 300},
                  kOpenbox,
                  1.0,
                  {478, 120}},
        // Smaller than the window: the frame's corner at the screen's, not above or left of it.
        PlaceCase{"small screen", {0, 0, 320, 240}, {0, 0, 320, 240}, kOpenbox, 1.0, {1, 20}},
        PlaceCase{"small screen with a top panel",
                  {0, 0, 320, 240},
                  {0, 24, 320, 216},
                  kOpenbox,
                  1.0,
                  {1, 44}},
        // At 2x a 37-pixel title needs a logical 19 (38 pixels): 18 would hide a pixel row.
        PlaceCase{
            "small screen at 2x", {0, 0, 160, 120}, {0, 0, 160, 120}, kMetacity, 2.0, {0, 19}},
        PlaceCase{"small monitor right of another",
                  {1280, 0, 320, 240},
                  {1280, 0, 320, 240},
                  kXfwm4,
                  1.0,
                  {1285, 29}},
        // No frame known: the client alone is centred.
        PlaceCase{"no frame", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, QMargins(), 1.0, {478, 363}}),
    [](const testing::TestParamInfo<PlaceCase> &info) {
        std::string name = info.param.name;
        for (char &ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

} // namespace
} // namespace lemvaro
