#include "game.h"
#include "invariants.h"
#include "random.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lemvaro::test {
namespace {

const std::string kSolvedText = toString(solvedCells());

TEST(Completion, EndsARunningGameOnce) {
    Game game;
    game.playing = true;
    EXPECT_FALSE(press(game, 25)); // Z jumps right: no longer solved
    EXPECT_FALSE(game.solved);
    EXPECT_TRUE(game.playing);

    EXPECT_TRUE(press(game, 27)); // and back
    EXPECT_TRUE(game.solved);
    EXPECT_FALSE(game.playing);

    // A solved board pressed again, or moved away and back, completes nothing more.
    for (int x : {0, 25, 27})
        EXPECT_FALSE(press(game, x)) << x;
    EXPECT_TRUE(game.solved);
}

TEST(Completion, NeverBeforeTheFirstStart) {
    Game game;
    for (int x : {19, 26, 25, 27, 20, 27})
        EXPECT_FALSE(press(game, x)) << x;
    EXPECT_EQ(game.cells, solvedCells());
    EXPECT_TRUE(game.solved);
    EXPECT_FALSE(game.playing);
}

TEST(Completion, APressThatMovesNothingStillCompletesASolvedBoard) {
    // A shuffle may leave the board solved: the first press after the start, even on a tile
    // that cannot move, ends the game at once.
    Game game;
    ScriptedRandom random({}); // 10,000 presses on A, which never moves
    start(game, random);
    ASSERT_TRUE(game.playing);
    ASSERT_TRUE(game.solved);
    EXPECT_TRUE(press(game, 3));
    EXPECT_FALSE(game.playing);
}

TEST(Reset, PutsBackTheBoardAndStopsTheGame) {
    Game game;
    game.playing = true;
    press(game, 25); // Z jumps right: no longer solved
    ASSERT_FALSE(game.solved);
    reset(game);
    EXPECT_EQ(game.cells, solvedCells());
    EXPECT_TRUE(game.solved);
    EXPECT_FALSE(game.playing);
}

TEST(Start, ShufflesWithoutCompletingAndPlays) {
    Game game;
    game.playing = true;
    // Z right, then back (the board solved mid-shuffle), then T and U down; the rest press A.
    ScriptedRandom random({drawFor(25), drawFor(27), drawFor(19)});
    start(game, random);
    EXPECT_EQ(toString(game.cells), "ABCDEFGHIJKLMNOPQRS[]VWXYZTU");
    EXPECT_TRUE(game.playing);
    EXPECT_FALSE(game.solved);
}

TEST(Start, SameSeedSameShuffle) {
    Game a, b;
    Xoshiro128Plus ra(2026), rb(2026);
    start(a, ra);
    start(b, rb);
    EXPECT_EQ(a.cells, b.cells);
    // Pinned so that a change to the generator, the draw or the move rule, which would change
    // every player's shuffles on some platform, shows up here.
    EXPECT_EQ(toString(a.cells), "LYSMXFHNPZTEDQABJWVROGI[]CKU");
    // The next start goes on from the shuffled board with the generator's next draws.
    start(a, ra);
    EXPECT_TRUE(isWellFormed(a.cells));
    EXPECT_NE(a.cells, b.cells);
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

TEST(Clock, CountsWholeSecondsSinceTheStartAndStopsAt5959) {
    struct {
        double milliseconds;
        const char *clock;
    } const cases[] = {
        {0, "00:00"},      {999.9, "00:00"},   {1000, "00:01"},    {7000, "00:07"},
        {59999, "00:59"},  {60000, "01:00"},   {61000, "01:01"},   {600000, "10:00"},
        {754321, "12:34"}, {3599000, "59:59"}, {3600000, "59:59"}, {1e12, "59:59"},
        {-1, "00:00"},     {NAN, "00:00"}, // a clock that went back, a broken time
    };
    for (const auto &c : cases)
        EXPECT_EQ(clockText(clockSeconds(c.milliseconds)), c.clock) << c.milliseconds;
    EXPECT_EQ(clockSeconds(1e12), kClockLimit);
}

TEST(PressLetter, LettersPressTheirTile) {
    struct {
        char letter;
        const char *after;
    } const cases[] = {
        {'Z', "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z"}, // Z beside the slab
        {'T', "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"}, // T above it
        {'U', "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"},
        {'A', nullptr}, // a letter far from the slab
        {'@', nullptr}, // just below the letters
        {'[', nullptr}, // just above
        {'z', nullptr}, // letters come as capitals
        {'\0', nullptr},
        {' ', nullptr},
        {'\xC1', nullptr}, // 'A' + 128
    };
    for (const auto &c : cases) {
        Game game;
        pressLetter(game, c.letter);
        EXPECT_EQ(toString(game.cells), c.after ? c.after : kSolvedText)
            << "letter " << static_cast<int>(c.letter);
    }
}

TEST(PressLetter, FindsTheLetterWhereverItStands) {
    Game game;
    game.cells = cellsFromString("ABCDEFGHI[]LMNOPQRSTUVWXYZJK").value();
    pressLetter(game, 'K'); // K in cell 27, under nothing that moves
    EXPECT_EQ(toString(game.cells), "ABCDEFGHI[]LMNOPQRSTUVWXYZJK");
    pressLetter(game, 'L'); // L right of the slab jumps left
    EXPECT_EQ(toString(game.cells), "ABCDEFGHIL[]MNOPQRSTUVWXYZJK");
}

TEST(PressLetter, ALetterThatCannotMoveStillCompletesASolvedBoard) {
    Game game;
    game.playing = true;                  // as after a shuffle that left the board solved
    EXPECT_FALSE(pressLetter(game, '[')); // not a letter: no press at all
    EXPECT_TRUE(game.playing);
    EXPECT_TRUE(pressLetter(game, 'A'));
    EXPECT_FALSE(game.playing);
}

// Random presses, letters and starts keep every promise the board makes.
TEST(Property, RandomPlayKeepsTheBoardWellFormedAndSolvable) {
    Game game;
    Xoshiro128Plus random(99);
    Xoshiro128Plus shuffle(100);
    for (int n = 0; n < 200000; ++n) {
        const float r = random.next();
        const StepWatch step(game);
        bool completed = false;
        if (r < 0.0001f)
            start(game, shuffle);
        else if (r < 0.2f)
            completed = pressLetter(game, static_cast<char>(60 + shuffleCell(random.next()) * 2));
        else
            completed = press(game, shuffleCell(random.next()));
        ASSERT_EQ(step.brokenPromise(completed), "") << "step " << n;
    }
}

} // namespace
} // namespace lemvaro::test
