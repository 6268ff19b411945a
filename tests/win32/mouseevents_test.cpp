// What a mouse message on a tile means to the game: its button, and whether a pen or a finger
// made it, read as Windows reports them.
#include "mouseevents.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace lemvaro {
namespace {

TEST(Win32PointerTest, MouseMessagesByButtonAndByWhatMadeThem) {
    using pointer::Button;
    using pointer::Kind;
    // The extra info that comes with a mouse message; the cases expect any value other than kPen
    // or kTouch (such as 0x12345678) to leave the press a plain mouse press.
    constexpr std::intptr_t kMouse = 0, kPen = 0xFF515700, kTouch = 0xFF515780;
    // One row per message; for the X buttons, Windows carries which button was pressed in wParam's
    // high word, so MAKEWPARAM puts XBUTTON1 or XBUTTON2 there.
    struct {
        UINT message;
        WPARAM wParam;
        std::intptr_t extraInfo;
        Kind kind;
        Button button;
        const char *what;
    } const cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, kMouse, Kind::Press, Button::Left, "left"},
        {WM_RBUTTONDBLCLK, MK_RBUTTON, kMouse, Kind::DoublePress, Button::Right, "right, double"},
        {WM_MBUTTONUP, 0, kMouse, Kind::Release, Button::Middle, "middle up"},
        {WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), kMouse, Kind::Press, Button::Back,
         "back"},
        {WM_XBUTTONDBLCLK, MAKEWPARAM(MK_XBUTTON2, XBUTTON2), kMouse, Kind::DoublePress,
         Button::Forward, "forward, double"},
        {WM_LBUTTONDOWN, MK_LBUTTON, kTouch, Kind::Press, Button::Touch, "a finger"},
        {WM_LBUTTONDOWN, MK_LBUTTON, kPen, Kind::Press, Button::Pen, "a pen"},
        {WM_LBUTTONDOWN, MK_LBUTTON, 0x12345678, Kind::Press, Button::Left, "another's extra"},
        {WM_MOUSEMOVE, 0, kMouse, Kind::Derived, Button::Left, "a move"},
    };
    for (const auto &c : cases) {
        // Only the message, wParam and extra info are given, never a position: what the tile is
        // does not enter here.
        const pointer::PointerEvent event = describePointer(c.message, c.wParam, c.extraInfo);
        EXPECT_EQ(event.kind, c.kind) << c.what;
        // Checked for every row, so even a move is expected to report Button::Left.
        EXPECT_EQ(event.button, c.button) << c.what;
    }
}

} // namespace
} // namespace lemvaro
