// Where the window opens: the monitor under the pointer, the outer frame centred on it at the
// reachable place nearest the exact centre, kept inside the work area, its corner in view
// where it is larger. The same table for the Qt window, the Windows window and the page.
#include "layout.h"
#include "windowplace.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace lemvaro::place {
namespace {

// Frames: openbox 1/20/1/1, xfwm4 5/29/5/5, metacity 0/37/0/0 (left, top, right, bottom).
constexpr Margins kOpenbox{1, 20, 1, 1};
constexpr Margins kXfwm4{5, 29, 5, 5};
constexpr Margins kMetacity{0, 37, 0, 0};

TEST(WindowPlaceTest, TheFrameIsCentredWhereItCanBeGrabbed) {
    struct Case {
        const char *what;
        Box monitor, workArea; // device pixels
        double unit;           // device pixels per step of the front end's coordinates
        double scale;          // device pixels per layout pixel: the client's size
        Margins frame;
        Point client; // where the client area's top left corner goes
    } const cases[] = {
        // The outer 326 x 319 frame centres at (477, 352.5): the half goes up.
        {"1x", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 1, 1, kOpenbox, {478, 372}},
        // 405 x 373 client pixels; the exact corner (437.5, 337.375) is nearest step 350
        // (438) and step 270 (337.5, drawn at 338). The toolkit tells a 1024-pixel monitor
        // as 819 logical pixels.
        {"1.25x", {0, 0, 1280, 1023.75}, {0, 0, 1280, 1023.75}, 1.25, 1.25, kXfwm4, {350, 270}},
        // 486 x 447 client pixels; the corner (396.75, 298.25): step 264 is 396, 199 is 299.
        {"1.5x", {0, 0, 1279.5, 1024.5}, {0, 0, 1279.5, 1024.5}, 1.5, 1.5, kOpenbox, {264, 199}},
        // 648 x 596 client pixels under a 37-pixel title: the corner (316, 232.5).
        {"2x", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 2, 2, kMetacity, {158, 116}},
        // A front end that places in device pixels at 1.5 (Windows): every pixel is reached.
        {"1.5x in device pixels",
         {0, 0, 1280, 1024},
         {0, 0, 1280, 1024},
         1,
         1.5,
         kOpenbox,
         {397, 298}},
        // Monitors beside and above the primary one: the corner stays in device pixels, the
        // steps count from it.
        {"left of the primary",
         {-1280, 0, 1280, 1024},
         {-1280, 0, 1280, 1024},
         1,
         1,
         kOpenbox,
         {-802, 372}},
        {"right of another at 2x",
         {1280, 0, 1280, 1024},
         {1280, 0, 1280, 1024},
         2,
         2,
         kMetacity,
         {1438, 116}},
        {"above at 1.25x",
         {0, -640, 1280, 1023.75},
         {0, -640, 1280, 1023.75},
         1.25,
         1.25,
         kXfwm4,
         {350, -370}},
        // A panel that is not in the way changes nothing.
        {"panel clear of the window",
         {0, 0, 1280, 1024},
         {0, 30, 1280, 994},
         1,
         1,
         kOpenbox,
         {478, 372}},
        // One in the way: the frame moves just clear of it.
        {"panel under the centred frame",
         {0, 0, 1280, 400},
         {0, 0, 1280, 350},
         1,
         1,
         kOpenbox,
         {478, 51}},
        {"panel left of the centred frame",
         {0, 0, 400, 1024},
         {60, 0, 340, 1024},
         1,
         1,
         kOpenbox,
         {61, 372}},
        // Taller than the work area: the title bar at its top.
        {"too tall for the work area",
         {0, 0, 1280, 400},
         {0, 100, 1280, 200},
         1,
         1,
         kOpenbox,
         {478, 120}},
        // Smaller than the window: the frame's corner at the screen's, never above or left.
        {"small screen", {0, 0, 320, 240}, {0, 0, 320, 240}, 1, 1, kOpenbox, {1, 20}},
        {"small screen with a top panel",
         {0, 0, 320, 240},
         {0, 24, 320, 216},
         1,
         1,
         kOpenbox,
         {1, 44}},
        // At 2x a 37-pixel title needs step 19 (38 pixels): 18 would hide a row of it.
        {"small screen at 2x", {0, 0, 320, 240}, {0, 0, 320, 240}, 2, 2, kMetacity, {0, 19}},
        {"small monitor right of another",
         {1280, 0, 320, 240},
         {1280, 0, 320, 240},
         1,
         1,
         kXfwm4,
         {1285, 29}},
        // No frame known, or none at all (the page's panel in its viewport).
        {"no frame", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 1, 1, {}, {478, 363}},
        {"a viewport of odd size", {0, 0, 641, 481}, {0, 0, 641, 481}, 1, 1, {}, {158, 91}},
        {"a viewport at 3x", {0, 0, 1923, 1443}, {0, 0, 1923, 1443}, 3, 3, {}, {158, 91}},
        {"a viewport too small", {0, 0, 600, 200}, {0, 0, 600, 200}, 1, 1, {}, {138, 0}},
    };
    for (const Case &c : cases) {
        const Monitor monitor{c.monitor, c.workArea, c.unit, true};
        const Point at = clientCorner(monitor, devicePixels(layout::kClientWidth, c.scale),
                                      devicePixels(layout::kClientHeight, c.scale), c.frame);
        EXPECT_EQ(at.x, c.client.x) << c.what;
        EXPECT_EQ(at.y, c.client.y) << c.what;
    }
    // A page's panel at 1.25 is 372.5 device pixels tall, not a whole number: centred in a
    // 1200-pixel viewport at 413.75, nearest step 331 (413.75 too).
    const Box viewport{0, 0, 1600, 1200};
    EXPECT_EQ(clientCorner({viewport, viewport, 1.25, true}, 405, 372.5, {}), (Point{478, 331}));
}

TEST(WindowPlaceTest, TheWindowOpensOnTheMonitorUnderThePointer) {
    // Side by side: a 2x monitor whose 2560 device pixels are 1280 steps, then the primary.
    const std::array<Monitor, 2> monitors{
        Monitor{{-2560, 0, 2560, 2048}, {-2560, 0, 2560, 2048}, 2, false},
        Monitor{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 1, true}};
    struct Case {
        const char *what;
        std::optional<Point> pointer;
        std::size_t monitor;
    } const cases[] = {
        {"on the primary", Point{10, 10}, 1},
        {"on the other", Point{-2000, 500}, 0},
        {"on the other's first step", Point{-2560, 0}, 0},
        {"on the other's last step", Point{-1281, 1023}, 0},
        {"past the other's steps: off every monitor", Point{-1280, 1023}, 1},
        {"below them all", Point{10, 5000}, 1},
        {"unknown", std::nullopt, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(monitorUnder(monitors, c.pointer), c.monitor) << c.what;
    // Without a primary one, the first.
    EXPECT_EQ(monitorUnder(std::span(monitors).first(1), std::nullopt), 0u);
}

TEST(WindowPlaceTest, ASizeRoundsItsHalvesUp) {
    EXPECT_EQ(devicePixels(layout::kClientHeight, 1.25), 373); // 372.5
    EXPECT_EQ(devicePixels(layout::kClientWidth, 1.25), 405);
    EXPECT_EQ(devicePixels(layout::kClientHeight, 1.5), 447);
    EXPECT_EQ(devicePixels(layout::kClientWidth, 144 / 96.0), 486);
    EXPECT_EQ(devicePixels(layout::kClientHeight, 2), 596);
}

} // namespace
} // namespace lemvaro::place
