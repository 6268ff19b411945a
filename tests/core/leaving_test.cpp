// Whether leaving asks first: only while a game is running.
#include "leaving.h"

#include "scripted_random.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace lemvaro {
namespace {

// Draws nothing: only the game's state matters here.
struct BlankScreen : Screen {
    void showTilePicture(int, int, const std::string &) override {}
    void setTileVisible(int, bool) override {}
    void setClockText(const std::string &) override {}
    void setMessageVisible(bool) override {}
    void scheduleTick(int) override {}
    void beep() override {}
    void setLook(const look::Colours &) override {}
};

TEST(LeavingTest, LeavingAsksFirstOnlyWhileAGameIsRunning) {
    BlankScreen screen;
    // Every draw presses cell 0, which moves nothing: a start leaves the board solved, and the
    // first press wins.
    Middle middle(screen, std::make_unique<test::ScriptedRandom>(std::deque<float>{}));
    middle.open();
    EXPECT_FALSE(leavingAsksFirst(middle)) << "no game started";
    middle.start(0);
    EXPECT_TRUE(leavingAsksFirst(middle)) << "a game running";
    middle.tick(1000);
    EXPECT_TRUE(leavingAsksFirst(middle)) << "its clock counting";
    middle.pressTile(0);
    EXPECT_FALSE(leavingAsksFirst(middle)) << "the game won";
    middle.start(2000);
    EXPECT_TRUE(leavingAsksFirst(middle)) << "another game";
    middle.open();
    EXPECT_FALSE(leavingAsksFirst(middle)) << "the window opened anew";
}

} // namespace
} // namespace lemvaro
