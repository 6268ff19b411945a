/*
 * Checks the Xoshiro128Plus generator as the shuffle uses it: every draw stays in [0, 1),
 * shuffleCell spreads draws evenly over the 28 cells, and a repeated seed gives back the same
 * sequence.
 */
#include "game.h"
#include "random.h"

#include <gtest/gtest.h>

#include <array>

namespace lemvaro::test {
namespace {

TEST(Xoshiro128Plus, DrawsLieInZeroToOne) {
    Xoshiro128Plus random(1);
    for (int n = 0; n < 1000000; ++n) {
        const float r = random.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(Xoshiro128Plus, PressesEveryCellAboutEquallyOften) {
    Xoshiro128Plus random(42);
    std::array<int, kCellCount> hits{};
    constexpr int kDraws = 28 * 20000;
    for (int n = 0; n < kDraws; ++n)
        ++hits[shuffleCell(random.next())];
    for (int k = 0; k < kCellCount; ++k) {
        // 20,000 expected per cell; a standard deviation is about 140.
        EXPECT_GT(hits[k], 19300) << "cell " << k;
        // The bounds sit 700 from 20,000, about five standard deviations, so a fair generator
        // fails only by a very rare chance.
        EXPECT_LT(hits[k], 20700) << "cell " << k;
    }
}

TEST(Xoshiro128Plus, SeedsGiveDifferentSequences) {
    Xoshiro128Plus a(1), b(2), c(1);
    int same = 0, repeat = 0;
    for (int n = 0; n < 100; ++n) {
        const float ra = a.next();
        same += ra == b.next();
        repeat += ra == c.next();
    }
    // Two different seeds may match on a draw by chance, so up to four equal draws in 100 still
    // pass.
    EXPECT_LT(same, 5);
    EXPECT_EQ(repeat, 100);
}

} // namespace
} // namespace lemvaro::test
