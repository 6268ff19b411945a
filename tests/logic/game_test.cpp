#include "fake_view.h"
#include "game.h"
#include "invariants.h"
#include "random.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lemvaro::test {
namespace {

std::vector<std::string> startCalls(const std::vector<std::string> &between) {
    std::vector<std::string> calls = {"message off", "clock 00:00", "timer off", "timer on"};
    for (int k = 0; k < kCellCount; ++k)
        calls.push_back("hide " + std::to_string(k));
    calls.insert(calls.end(), between.begin(), between.end());
    for (int k = 0; k < kCellCount; ++k)
        calls.push_back("show " + std::to_string(k));
    return calls;
}

TEST(Completion, EndsARunningGameOnce) {
    Game game;
    game.playing = 1;
    RecordingView view;
    press(game, 25, view); // Z jumps right: no longer solved
    EXPECT_EQ(game.solved, 0);
    EXPECT_EQ(game.playing, 1);

    view.calls.clear();
    press(game, 27, view); // and back
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"picture 25=25", "picture 27=27", "picture 26=26",
                                        "timer off", "message on", "beep"}));
    EXPECT_EQ(game.solved, 1);
    EXPECT_EQ(game.playing, 0);

    // A solved board pressed again, or moved away and back, completes nothing more.
    view.calls.clear();
    press(game, 0, view);
    press(game, 25, view);
    press(game, 27, view);
    EXPECT_EQ(view.count("beep"), 0);
    EXPECT_EQ(view.count("message on"), 0);
    EXPECT_EQ(view.count("timer off"), 0);
}

TEST(Completion, NeverBeforeTheFirstStart) {
    Game game;
    RecordingView view;
    for (int x : {19, 26, 25, 27, 20, 27})
        press(game, x, view);
    EXPECT_EQ(game.cells, solvedCells());
    EXPECT_EQ(game.solved, 1);
    EXPECT_EQ(view.count("beep"), 0);
    EXPECT_EQ(view.count("message on"), 0);
}

TEST(Completion, APressThatMovesNothingStillCompletesASolvedBoard) {
    // A shuffle may leave the board solved: the first press after the start, even on a tile
    // that cannot move, ends the game at once.
    Game game;
    ScriptedRandom random({}); // 10,000 presses on A, which never moves
    RecordingView view;
    start(game, random, view);
    ASSERT_EQ(game.playing, 1);
    view.calls.clear();
    press(game, 3, view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"timer off", "message on", "beep"}));
    EXPECT_EQ(game.playing, 0);
}

TEST(Reset, PutsBackTheBoardAndStopsTheGame) {
    Game game;
    game.playing = 1;
    game.elapsed = 42;
    NullView view;
    press(game, 25, view); // Z jumps right: no longer solved
    ASSERT_EQ(game.solved, 0);
    reset(game);
    EXPECT_EQ(game.cells, solvedCells());
    EXPECT_EQ(game.solved, 1);
    EXPECT_EQ(game.playing, 0);
    EXPECT_EQ(game.elapsed, 0);
}

TEST(Start, ResetsHidesShufflesShowsAndPlays) {
    Game game;
    game.elapsed = 123;
    game.playing = 1;
    // Z right, then back, then T and U down; the rest press A.
    ScriptedRandom random({drawFor(25), drawFor(27), drawFor(19)});
    RecordingView view;
    start(game, random, view);

    EXPECT_EQ(view.calls,
              startCalls({"picture 27=25", "picture 25=26", "picture 26=27", "picture 25=25",
                          "picture 27=27", "picture 26=26", "picture 26=19", "picture 27=20",
                          "picture 19=26", "picture 20=27"}));
    EXPECT_EQ(toString(game.cells), "ABCDEFGHIJKLMNOPQRS[]VWXYZTU");
    EXPECT_EQ(game.playing, 1);
    EXPECT_EQ(game.elapsed, 0);
    EXPECT_EQ(game.solved, 0);
    // The board passed through solved mid-shuffle without completing anything.
    EXPECT_EQ(view.count("beep"), 0);
}

TEST(Start, AfterACompletionHidesTheMessageBeforeShuffling) {
    Game game;
    game.playing = 1;
    ScreenView screen;
    press(game, 25, screen);
    press(game, 27, screen);
    ASSERT_TRUE(screen.message);
    ASSERT_FALSE(screen.timer);

    Xoshiro128Plus random(7);
    start(game, random, screen);
    EXPECT_FALSE(screen.message);
    EXPECT_TRUE(screen.timer);
    EXPECT_EQ(screen.clock, "00:00");
    EXPECT_TRUE(screen.shows(game.cells));
    for (int k = 0; k < kCellCount; ++k)
        EXPECT_TRUE(screen.visible[k]) << k;
    EXPECT_TRUE(isWellFormed(game.cells));
    EXPECT_NE(game.cells, solvedCells());
}

TEST(Start, SameSeedSameShuffle) {
    Game a, b;
    NullView view;
    Xoshiro128Plus ra(2026), rb(2026);
    start(a, ra, view);
    start(b, rb, view);
    EXPECT_EQ(a.cells, b.cells);
    // Pinned so that a change to the generator or the draw, which would change every
    // player's shuffles on some platform, shows up here.
    EXPECT_EQ(toString(a.cells), "LYSMXFHNPZTEDQABJWVROGI[]CKU");
}

TEST(ShuffleCell, IsTheIntegerPartOfRTimes28) {
    struct {
        float r;
        int cell;
    } const cases[] = {
        {0.0f, 0},         {0.5f, 14},
        {drawFor(13), 13}, {std::nextafter(1.0f / 28.0f, 0.0f), 0},
        {0.999f, 27},      {std::nextafter(1.0f, 0.0f), 27}, // the largest draw never reaches 28
    };
    for (const auto &c : cases)
        EXPECT_EQ(shuffleCell(c.r), c.cell) << c.r;
}

TEST(ShuffleCell, StaysOnTheBoardWhenASourceMisbehaves) {
    EXPECT_EQ(shuffleCell(1.0f), 27);
    EXPECT_EQ(shuffleCell(-0.25f), 0);
}

TEST(Tick, CountsSecondsAndStopsAt5959) {
    struct {
        int ticks;
        const char *clock;
        int elapsed;
    } const cases[] = {
        {1, "00:01", 1},       {7, "00:07", 7},       {59, "00:59", 59},   {60, "01:00", 60},
        {61, "01:01", 61},     {600, "10:00", 600},   {754, "12:34", 754}, {3599, "59:59", 3599},
        {3600, "59:59", 3599}, {5000, "59:59", 3599},
    };
    for (const auto &c : cases) {
        Game game;
        ScreenView screen;
        for (int n = 0; n < c.ticks; ++n)
            tick(game, screen);
        EXPECT_EQ(screen.clock, c.clock) << c.ticks << " ticks";
        EXPECT_EQ(game.elapsed, c.elapsed) << c.ticks << " ticks";
    }
}

TEST(Tick, WritesTheClockOnEveryTick) {
    Game game;
    game.elapsed = 3598;
    RecordingView view;
    tick(game, view);
    tick(game, view);
    tick(game, view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"clock 59:59", "clock 59:59", "clock 59:59"}));
}

TEST(pressLetter, LetterCodesPressTheirTile) {
    struct {
        int code;
        const char *after;
    } const cases[] = {
        {'Z', "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z"}, // Z beside the slab
        {'T', "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"}, // T above it
        {'U', "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"},
        {'A', nullptr}, // 65, a letter far from the slab
        {64, nullptr},  // '@', just below the letters
        {91, nullptr},  // '[', just above
        {'z', nullptr}, // key codes are upper case; 122 is no letter key
        {0, nullptr},
        {-65, nullptr},
        {65 + 256, nullptr},
        {32, nullptr},
    };
    for (const auto &c : cases) {
        Game game;
        NullView view;
        pressLetter(game, c.code, view);
        EXPECT_EQ(toString(game.cells), c.after ? c.after : toString(solvedCells()))
            << "key code " << c.code;
    }
}

TEST(pressLetter, FindsTheLetterWhereverItStands) {
    Game game;
    game.cells = cellsFromString("ABCDEFGHI[]LMNOPQRSTUVWXYZJK").value();
    NullView view;
    pressLetter(game, 'K', view); // K in cell 27, under nothing that moves
    EXPECT_EQ(toString(game.cells), "ABCDEFGHI[]LMNOPQRSTUVWXYZJK");
    pressLetter(game, 'L', view); // L right of the slab jumps left
    EXPECT_EQ(toString(game.cells), "ABCDEFGHIL[]MNOPQRSTUVWXYZJK");
}

TEST(pressLetter, ALetterThatCannotMoveStillCompletesASolvedBoard) {
    Game game;
    game.playing = 1; // as after a shuffle that left the board solved
    RecordingView view;
    pressLetter(game, 91, view);
    EXPECT_TRUE(view.calls.empty()); // not a letter: no press at all
    pressLetter(game, 'A', view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"timer off", "message on", "beep"}));
}

// Random presses, keys, ticks and starts keep every promise the board makes.
TEST(Property, RandomPlayKeepsTheBoardWellFormedAndSolvable) {
    Game game;
    ScreenView screen;
    Xoshiro128Plus random(99);
    Xoshiro128Plus shuffle(100);
    for (int n = 0; n < 200000; ++n) {
        const float r = random.next();
        const StepWatch step(game, screen);
        if (r < 0.0001f) {
            start(game, shuffle, screen);
        } else if (r < 0.01f) {
            tick(game, screen);
        } else if (r < 0.2f) {
            pressLetter(game, 60 + shuffleCell(random.next()) * 2, screen);
        } else {
            press(game, shuffleCell(random.next()), screen);
        }
        ASSERT_EQ(step.brokenPromise(), "") << "step " << n;
    }
}

} // namespace
} // namespace lemvaro::test
