// The middle between the puzzle and a front end: what it draws, when it ticks, what keys do.
#include "middle.h"

#include "invariants.h"
#include "recording_screen.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lemvaro {
namespace {

using test::RecordingScreen;

keys::KeyEvent key(char32_t character, bool repeat = false) {
    return {character, keys::kNoLetter, keys::Layout::Latin, 0, repeat};
}

struct MiddleTest : ::testing::Test {
    RecordingScreen screen;
    // Every draw presses cell 0, which never moves anything from the solved board: a start
    // leaves the board solved, so the first press completes the game.
    Middle middle{screen, std::make_unique<test::ScriptedRandom>(std::deque<float>{})};
    MiddleTest() { middle.open(); }
    void startAt(double now) {
        middle.start(now);
        screen.calls.clear();
    }
};

TEST_F(MiddleTest, LoadShowsEveryTileWithItsCellsPictureAndName) {
    Middle fresh(screen);
    screen.calls.clear();
    fresh.open();
    // Each tile takes its picture before it is shown; nothing else changes.
    std::vector<std::string> expected;
    for (int k = 0; k < kCellCount; ++k) {
        expected.push_back("tile " + std::to_string(k) + "=" + Middle::tileName(k));
        expected.push_back("show " + std::to_string(k));
    }
    EXPECT_EQ(screen.calls, expected);
    EXPECT_EQ(Middle::tileName(25), "Z");
    EXPECT_EQ(Middle::tileName(kSlabLeft), "slab, left half");
    EXPECT_EQ(Middle::tileName(kSlabRight), "slab, right half");
    EXPECT_FALSE(fresh.gameRunning());
}

TEST_F(MiddleTest, APressDrawsOnlyTheTilesThatChanged) {
    screen.calls.clear();
    middle.pressTile(19); // T over the slab's left half: T and U change rows with it
    std::vector<std::string> drawn = screen.calls;
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"tile 19=slab, left half", "tile 20=slab, right half",
                                        "tile 26=T", "tile 27=U"}));
    screen.calls.clear();
    middle.pressTile(0); // A touches no slab
    for (int outside : {-1, 28, 1000})
        middle.pressTile(outside);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(MiddleTest, APointerPressesOnItsPressOrAnActivationAlone) {
    using pointer::Kind;
    const struct {
        Kind kind;
        bool presses;
    } cases[] = {{Kind::Press, true},
                 {Kind::DoublePress, true},
                 {Kind::Release, false},
                 {Kind::Derived, false},
                 {Kind::Activate, true}};
    for (const auto &c : cases) {
        screen.calls.clear();
        // Z beside the slab: a press makes it jump right, and a second press back.
        EXPECT_TRUE(middle.pointerDown(25, {c.kind, pointer::Button::Left}));
        EXPECT_EQ(screen.count("tile 27=Z"), c.presses ? 1 : 0) << static_cast<int>(c.kind);
        if (c.presses)
            middle.pressTile(27);
    }
}

// A start after a won game: the message goes, the tiles are hidden while the board is
// shuffled, then each takes its new picture and is shown again, and the clock starts afresh.
TEST_F(MiddleTest, AStartHidesTheTilesWhileShufflingAndShowsEachWithItsNewPicture) {
    // The first start moves Z right, which a press on Z's new cell puts back; the second moves
    // Z right, then Y, then R changes rows with the slab.
    std::deque<float> draws(kShufflePresses, test::drawFor(0));
    draws.front() = test::drawFor(25);
    for (int x : {25, 24, 17})
        draws.push_back(test::drawFor(x));
    Middle shuffling(screen, std::make_unique<test::ScriptedRandom>(draws));
    shuffling.open();
    shuffling.start(0);
    shuffling.tick(3000);
    shuffling.pressTile(27);
    ASSERT_TRUE(screen.message);
    ASSERT_EQ(screen.clock, "00:03");
    const auto before = screen.pictures;

    screen.calls.clear();
    shuffling.start(5000);
    std::vector<std::string> expected = {"message off"};
    for (int k = 0; k < kCellCount; ++k)
        expected.push_back("hide " + std::to_string(k));
    for (int k = 0; k < kCellCount; ++k) {
        const int picture = shuffling.game().cells[k];
        if (picture != before[k])
            expected.push_back("tile " + std::to_string(k) + "=" + Middle::tileName(picture));
        expected.push_back("show " + std::to_string(k));
    }
    expected.push_back("tick 1000");
    expected.push_back("clock 00:00");
    EXPECT_EQ(screen.calls, expected);
    EXPECT_EQ(toString(shuffling.game().cells), "ABCDEFGHIJKLMNOPQ[]TUVWXRSYZ");
    EXPECT_TRUE(screen.shows(shuffling.game().cells));
    EXPECT_FALSE(screen.misnamed);
    EXPECT_TRUE(shuffling.gameRunning());
}

// The clock counts whole seconds from the start against the front end's monotonic time:
// early, late, missed and doubled ticks neither lose nor add one, and the next tick is asked
// for as the next second begins.
TEST_F(MiddleTest, TheClockCountsSecondsSinceTheStart) {
    const double t0 = 5000.25;
    startAt(t0);
    struct Tick {
        double at; // since the start
        const char *clock;
        int next; // ms to the tick asked for next
    } ticks[] = {
        {1000, "00:01", 1000}, {1998, "00:01", 2},      // a hair early: its second comes next
        {2000, "00:02", 1000}, {3150, "00:03", 850},    // a second tick in one second; late
        {7999.5, "00:07", 1},  {8000.5, "00:08", 1000}, // stalled; then on time
        {60999, "01:00", 1},   {600000, "10:00", 1000},
    };
    for (const Tick &t : ticks) {
        middle.tick(t0 + t.at);
        EXPECT_EQ(screen.clock, t.clock) << t.at;
        EXPECT_EQ(screen.tickIn, t.next) << t.at;
    }
    // A tick that catches up many seconds draws the clock once, and a tick within the same
    // second not at all.
    EXPECT_EQ(screen.count("clock 00:07"), 1);
    EXPECT_EQ(screen.count("clock 00:05"), 0);
    EXPECT_EQ(screen.count("clock 00:01"), 1);
}

TEST_F(MiddleTest, TheClockStopsAt5959) {
    startAt(0);
    middle.tick(3599000);
    EXPECT_EQ(screen.clock, "59:59");
    middle.tick(3600000);
    middle.tick(1e12); // a machine that slept for years
    EXPECT_EQ(screen.clock, "59:59");
    EXPECT_EQ(screen.count("clock 59:59"), 1);
    EXPECT_EQ(screen.tickIn, 1000); // the timer keeps ticking
}

TEST_F(MiddleTest, AWinStopsTheClockAndALateTickChangesNothing) {
    startAt(0);
    middle.tick(1000);
    screen.calls.clear();
    middle.pressTile(0); // the board is solved: the first press wins
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"message on", "beep", "tick off"}));
    EXPECT_FALSE(middle.gameRunning());
    screen.calls.clear();
    middle.tick(2000); // asked for before the win, delivered after it
    middle.pressTile(0);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(screen.clock, "00:01");
}

TEST_F(MiddleTest, AHeldReturnStartsOneGameAndAHeldLetterKeepsPressing) {
    middle.keyDown(key(keys::kReturn), 0);
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(middle.keyDown(key(keys::kReturn, true), 30.0 * n).consumed);
    EXPECT_EQ(screen.count("hide 0"), 1);
    EXPECT_EQ(screen.count("tick 1000"), 1);
    middle.keyDown(key(U' '), 500); // a new press
    EXPECT_EQ(screen.count("hide 0"), 2);

    // From the solved board: U over the slab's right half changes rows, then back again.
    Middle fresh(screen);
    fresh.open();
    fresh.keyDown(key(U'u'), 0);
    EXPECT_EQ(fresh.game().cells[27], 'U' - 'A');
    fresh.keyDown(key(U'u', true), 30);
    EXPECT_EQ(fresh.game().cells[20], 'U' - 'A');
}

TEST_F(MiddleTest, RedrawShowsEveryTileAgain) {
    screen.calls.clear();
    middle.redrawTiles();
    EXPECT_EQ(screen.calls.size(), static_cast<std::size_t>(kCellCount));
    EXPECT_EQ(screen.count("tile 13=N"), 1);
}

// The player's system asks for more contrast in the middle of a game: the screen takes the new
// look and shows every tile again in it, and the game, its board and its clock go on.
TEST_F(MiddleTest, ALookChangeRedrawsTheBoardAndKeepsTheGame) {
    Middle shuffling(screen, std::make_unique<test::ScriptedRandom>(std::deque<float>{
                                 test::drawFor(25), test::drawFor(24), test::drawFor(17)}));
    shuffling.open();
    shuffling.start(0);
    shuffling.tick(3000);
    const Game before = shuffling.game();
    const look::SystemColours black = {rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0),
                                       rgb(255, 255, 255), rgb(26, 235, 255)};
    const struct {
        look::Request request;
        const char *look; // what the screen is told; null: nothing changes
    } steps[] = {
        {{true, {}}, "look high contrast"}, {{true, {}}, nullptr}, {{true, black}, "look system"},
        {{false, black}, nullptr},          {{}, "look standard"},
    };
    for (const auto &step : steps) {
        screen.calls.clear();
        shuffling.setContrast(step.request);
        if (!step.look) {
            EXPECT_TRUE(screen.calls.empty());
            continue;
        }
        ASSERT_EQ(screen.calls.size(), static_cast<std::size_t>(kCellCount + 1)) << step.look;
        EXPECT_EQ(screen.calls.front(), step.look);
        for (int k = 0; k < kCellCount; ++k)
            EXPECT_EQ(screen.pictures[k], before.cells[k]) << k;
        EXPECT_EQ(shuffling.colours(), look::decide(step.request));
    }
    EXPECT_EQ(shuffling.game().cells, before.cells);
    EXPECT_TRUE(shuffling.gameRunning());
    shuffling.tick(4000);
    EXPECT_EQ(screen.clock, "00:04");
}

// A shuffle of a few random presses, the rest on cell 0: from the solved board, a game that
// random presses can win.
class ShortShuffle final : public RandomSource {
  public:
    float next() override { return m_n++ % kShufflePresses < 3 ? m_random.next() : 0.0f; }

  private:
    Xoshiro128Plus m_random{5};
    int m_n = 0;
};

// Random presses, letter keys, ticks at random times, starts and new windows through the
// middle: after every handler the screen shows the game's board on visible tiles, a win shows
// the message with one beep until the next start, and a running game, and only one, has its
// tick asked for.
TEST(MiddleProperty, RandomPlayKeepsTheScreenTrueToTheGame) {
    RecordingScreen screen;
    Middle middle(screen, std::make_unique<ShortShuffle>());
    middle.open();
    Xoshiro128Plus random(6);
    double now = 0;
    bool won = false;
    int wins = 0;
    for (int n = 0; n < 50000; ++n) {
        const float r = random.next();
        const int cell = shuffleCell(random.next());
        const test::StepWatch step(middle.game());
        const int beeps = screen.beeps;
        now += 700 * static_cast<double>(random.next());
        if (r < 0.002f) {
            middle.open(); // the board back in order, for a start that random presses can win
            middle.start(now);
            won = false;
        } else if (r < 0.004f) {
            middle.start(now);
            won = false;
        } else if (r < 0.1f) {
            middle.tick(now);
        } else if (r < 0.3f) {
            middle.keyDown(key(static_cast<char32_t>(U'a' + cell % 26)), now);
        } else {
            middle.pressTile(cell);
        }
        const bool completed = screen.beeps > beeps;
        won = won || completed;
        wins += completed;
        ASSERT_LE(screen.beeps, beeps + 1) << "step " << n;
        ASSERT_EQ(step.brokenPromise(completed), "") << "step " << n;
        ASSERT_TRUE(screen.shows(middle.game().cells)) << "step " << n;
        ASSERT_FALSE(screen.misnamed) << "step " << n;
        ASSERT_EQ(screen.message, won) << "step " << n;
        ASSERT_EQ(screen.tickIn != Screen::kNoTick, middle.gameRunning()) << "step " << n;
    }
    EXPECT_GT(wins, 0) << "no game was won: the run proves nothing about wins";
}

} // namespace
} // namespace lemvaro
