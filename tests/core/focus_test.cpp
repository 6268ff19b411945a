// Which control keeps the keyboard focus: start, never taken by a press elsewhere, given it
// back wherever the focus lands in the window, never taken from another window.
#include "focus.h"

#include <gtest/gtest.h>

namespace lemvaro::focus {
namespace {

TEST(FocusTest, StartKeepsTheFocusInsideTheWindowAndLeavesOtherWindowsAlone) {
    struct {
        Holder holder;
        bool giveToStart;
        const char *what;
    } const cases[] = {
        {Holder::None, true, "the window opens, the page's load settles"},
        {Holder::Start, false, "start has it already"},
        {Holder::OtherInside, true, "a press elsewhere in the page took it"},
        {Holder::Window, true, "Windows activated the window and focused the window itself"},
        {Holder::Outside, false, "another window, the address bar: the system gives it back"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(giveToStart(c.holder), c.giveToStart) << c.what;
}

TEST(FocusTest, OnlyAPressOnStartMovesTheFocus) {
    EXPECT_TRUE(pressMovesFocus(Holder::Start));
    EXPECT_FALSE(pressMovesFocus(Holder::OtherInside)); // a tile, a label
    EXPECT_FALSE(pressMovesFocus(Holder::Window));      // the panel around them
}

} // namespace
} // namespace lemvaro::focus
