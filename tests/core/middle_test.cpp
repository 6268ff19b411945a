// The middle between the puzzle and a front end: what it draws, when it ticks, what keys do.
#include "middle.h"

#include "scripted_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lemvaro {
namespace {

// Writes down every screen call as a short line ("tile 19=T", "tick 1000", ...) and keeps what
// the screen would show.
class RecordingScreen : public Screen {
  public:
    std::vector<std::string> calls;
    std::array<int, kCellCount> pictures{};
    std::array<bool, kCellCount> visible{};
    std::string clock = "00:00";
    int tickIn = kNoTick; // the tick asked for last

    void showTilePicture(int cell, int picture, const std::string &name) override {
        calls.push_back("tile " + std::to_string(cell) + "=" + name);
        if (!visible.at(cell) && name != Middle::tileName(picture))
            calls.push_back("bad name");
        pictures.at(cell) = picture;
    }
    void setTileVisible(int cell, bool v) override {
        calls.push_back((v ? "show " : "hide ") + std::to_string(cell));
        visible.at(cell) = v;
    }
    void setClockText(const std::string &text) override {
        calls.push_back("clock " + text);
        clock = text;
    }
    void setMessageVisible(bool v) override { calls.push_back(v ? "message on" : "message off"); }
    void scheduleTick(int ms) override {
        calls.push_back(ms == kNoTick ? "tick off" : "tick " + std::to_string(ms));
        tickIn = ms;
    }
    void beep() override { calls.push_back("beep"); }
    void setLook(const look::Colours &colours) override {
        calls.push_back(colours.kind == look::Kind::Standard       ? "look standard"
                        : colours.kind == look::Kind::HighContrast ? "look high contrast"
                                                                   : "look system");
    }

    int count(const std::string &call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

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
    for (int k = 0; k < kCellCount; ++k) {
        EXPECT_EQ(screen.pictures[k], k);
        EXPECT_TRUE(screen.visible[k]);
    }
    EXPECT_EQ(screen.count("tile 0=A"), 1);
    EXPECT_EQ(screen.count("tile 25=Z"), 1);
    EXPECT_EQ(screen.count("tile 26=slab, left half"), 1);
    EXPECT_EQ(screen.count("tile 27=slab, right half"), 1);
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

TEST_F(MiddleTest, AStartShowsEachTileWithItsNewPictureNeverAStaleOne) {
    Middle shuffling(screen, std::make_unique<test::ScriptedRandom>(std::deque<float>{
                                 test::drawFor(25), test::drawFor(24), test::drawFor(17)}));
    shuffling.open();
    screen.calls.clear();
    shuffling.start(0);
    // Z jumps right, then Y, then R changes rows with the slab: hidden tiles get no picture.
    const auto &calls = screen.calls;
    const auto firstShow = std::find(calls.begin(), calls.end(), "show 0");
    ASSERT_NE(firstShow, calls.end());
    for (auto it = calls.begin(); it != firstShow; ++it)
        EXPECT_NE(it->rfind("tile ", 0), 0u) << *it;
    for (int k = 0; k < kCellCount; ++k) {
        EXPECT_EQ(screen.pictures[k], shuffling.game().cells[k]) << k;
        EXPECT_EQ(screen.pictures[k], shuffling.pictureOf(k)) << k;
        EXPECT_TRUE(screen.visible[k]);
    }
    EXPECT_EQ(screen.count("clock 00:00"), 1);
    EXPECT_EQ(screen.count("message off"), 1);
    EXPECT_EQ(screen.tickIn, 1000);
    EXPECT_TRUE(shuffling.gameRunning());
}

// The clock counts whole seconds from the start against the front end's monotonic time:
// early, late, missed and doubled ticks neither lose nor add one.
TEST_F(MiddleTest, TheClockCountsSecondsSinceTheStart) {
    const double t0 = 5000.25;
    startAt(t0);
    struct Tick {
        double at; // since the start
        const char *clock;
        int next; // ms to the tick asked for next
    } ticks[] = {
        {1000, "00:01", 1000},   {1998, "00:02", 1002},   // a hair early
        {2000, "00:02", 1000},   {3150, "00:03", 850},    // a second tick in one second; late
        {7999.5, "00:08", 1001}, {8000.5, "00:08", 1000}, // stalled; then on time
        {60999, "01:01", 1001},  {600000, "10:00", 1000},
    };
    for (const Tick &t : ticks) {
        middle.tick(t0 + t.at);
        EXPECT_EQ(screen.clock, t.clock) << t.at;
        EXPECT_EQ(screen.tickIn, t.next) << t.at;
    }
    // A tick that catches up many seconds draws the clock once.
    EXPECT_EQ(screen.count("clock 01:01"), 1);
    EXPECT_EQ(screen.count("clock 00:07"), 0);
}

TEST_F(MiddleTest, TheClockStopsAt5959) {
    startAt(0);
    middle.tick(3599000);
    EXPECT_EQ(screen.clock, "59:59");
    middle.tick(3600000);
    middle.tick(1e12); // a machine that slept for years
    EXPECT_EQ(screen.clock, "59:59");
    EXPECT_EQ(middle.game().elapsed, kClockLimit);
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

} // namespace
} // namespace lemvaro
