// Never maximised or full screen, whoever asks, and back to the window's own size.
#include "windowstate.h"

#include <gtest/gtest.h>

#include <vector>

namespace lemvaro::windowstate {
namespace {

// allowed maps the state a window is asked for to the one it takes: Normal and Minimised stay as
// they are, while Maximised and FullScreen both come out as Normal.
TEST(WindowStateTest, AWindowAskedToBeMaximisedOrFullScreenIsNormal) {
    EXPECT_EQ(allowed(State::Normal), State::Normal);
    EXPECT_EQ(allowed(State::Minimised), State::Minimised);
    EXPECT_EQ(allowed(State::Maximised), State::Normal); // "Run: Maximized"
    EXPECT_EQ(allowed(State::FullScreen), State::Normal);
}

// A Keeper is told, step by step, the state the window was found in and whether it has its own
// size, and answers each step with an Action; the answer can depend on the steps before.
TEST(WindowStateTest, TheWindowLeavesAnImposedStateAndTakesItsSizeBack) {
    struct Found {
        State state;
        bool ownSize;
        Action action;
    };
    // As used here, an Action of {true, false} means leave the imposed state, {false, true} means
    // take the size back, and none means do nothing.
    const Action none, leave{true, false}, resize{false, true};
    struct {
        // When true, a wrong size met just after leaving a state is the compositor's to fix and
        // gets no resize; when false, that size is answered with a resize.
        bool sizeFollowsState;
        std::vector<Found> found;
        const char *what;
    } const cases[] = {
        {false, {{State::Normal, true, none}, {State::Minimised, true, none}}, "left alone"},
        {false, {{State::Normal, false, resize}}, "a window manager forced another size"},
        {false,
         {{State::Maximised, false, leave},
          {State::Normal, false, resize},
          {State::Normal, true, none}},
         "X11: maximised, then normal at the maximised size, then back"},
        {true,
         {{State::Maximised, false, leave},
          {State::Normal, false, none},
          {State::Normal, true, none},
          {State::Normal, false, resize}},
         "Wayland: the compositor gives the size back; a later forced size is answered"},
        {true,
         {{State::FullScreen, true, leave}, {State::Normal, true, none}},
         "full screen at the window's own size"},
        {true, {{State::Normal, false, resize}}, "Wayland, no state left: the size is answered"},
    };
    for (const auto &c : cases) {
        // A fresh Keeper for each case, so that no earlier case's steps change the answers.
        Keeper keeper(c.sizeFollowsState);
        int n = 0;
        for (const Found &f : c.found)
            EXPECT_EQ(keeper.found(f.state, f.ownSize), f.action) << c.what << ", step " << n++;
    }
}

} // namespace
} // namespace lemvaro::windowstate
