#include "board.h"

#include <gtest/gtest.h>

#include <vector>

namespace lemvaro {
// Boards print as their 28 letters, so a failing case reads like the board.
void PrintTo(const Cells &cells, std::ostream *os) {
    *os << toString(cells);
}
} // namespace lemvaro

namespace lemvaro::test {
namespace {

constexpr const char *kSolved = "ABCDEFG"
                                "HIJKLMN"
                                "OPQRSTU"
                                "VWXYZ[]";

// The slab in the middle of row 1, cells 9 and 10.
constexpr const char *kMid = "ABCDEFG"
                             "HI[]LMN"
                             "OPQRSTU"
                             "VWXYZJK";

// The slab at the start of row 1: G ends row 0 right above the row's far end.
constexpr const char *kRowStart = "ABCDEFG"
                                  "[]HIJKL"
                                  "MNOPQRS"
                                  "TUVWXYZ";

// The slab at the end of row 0: F starts row 1 just after it.
constexpr const char *kRowEnd = "ABCDE[]"
                                "FGHIJKL"
                                "MNOPQRS"
                                "TUVWXYZ";

Cells board(const char *text) {
    const auto cells = cellsFromString(text);
    EXPECT_TRUE(cells.has_value()) << text;
    return cells.value_or(solvedCells());
}

struct MoveCase {
    const char *name;
    const char *before;
    int press;
    const char *after; // nullptr: nothing moves
};

// clang-format off
const MoveCase kMoveCases[] = {
    // From the solved board only T, U (above the slab) and Z (left of it) can move.
    {"T_over_the_left_half_goes_down_with_U", kSolved, 19, "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"},
    {"U_over_the_right_half_goes_down_with_T", kSolved, 20, "ABCDEFGHIJKLMNOPQRS[]VWXYZTU"},
    {"Z_left_of_the_slab_jumps_right", kSolved, 25, "ABCDEFGHIJKLMNOPQRSTUVWXY[]Z"},
    {"slabs_left_half_stays", kSolved, 26, nullptr},
    {"slabs_right_half_stays", kSolved, 27, nullptr},
    {"Y_two_cells_left_of_the_slab_stays", kSolved, 24, nullptr},
    {"S_diagonally_over_the_slab_stays", kSolved, 18, nullptr},
    {"A_far_from_the_slab_stays", kSolved, 0,  nullptr},
    // Slab in mid-board: every rule, both halves.
    {"letter_under_the_left_half_goes_up_with_its_right_neighbour", kMid, 16, "ABCDEFGHIQRLMNOP[]STUVWXYZJK"},
    {"letter_under_the_right_half_goes_up_with_its_left_neighbour", kMid, 17, "ABCDEFGHIQRLMNOP[]STUVWXYZJK"},
    {"letter_over_the_left_half_goes_down_with_its_right_neighbour", kMid, 2,  "AB[]EFGHICDLMNOPQRSTUVWXYZJK"},
    {"letter_over_the_right_half_goes_down_with_its_left_neighbour", kMid, 3,  "AB[]EFGHICDLMNOPQRSTUVWXYZJK"},
    {"letter_left_of_the_slab_jumps_right", kMid, 8,  "ABCDEFGH[]ILMNOPQRSTUVWXYZJK"},
    {"letter_right_of_the_slab_jumps_left", kMid, 11, "ABCDEFGHIL[]MNOPQRSTUVWXYZJK"},
    {"slabs_left_half_in_mid_board_stays", kMid, 9,  nullptr},
    {"slabs_right_half_in_mid_board_stays", kMid, 10, nullptr},
    {"letter_two_cells_right_of_the_slab_stays", kMid, 12, nullptr},
    {"letter_two_cells_left_of_the_slab_stays", kMid, 7,  nullptr},
    {"letter_diagonally_over_the_slab_stays", kMid, 1,  nullptr},
    {"letter_diagonally_under_the_slab_stays", kMid, 18, nullptr},
    {"letter_two_rows_under_the_slab_stays", kMid, 23, nullptr},
    // Row ends: a neighbour in the next or previous row is never a neighbour.
    {"G_ending_the_row_before_the_slab_stays", kRowStart, 6,  nullptr},
    {"A_over_the_slab_at_a_row_start_goes_down_with_B", kRowStart, 0,  "[]CDEFGABHIJKLMNOPQRSTUVWXYZ"},
    {"H_right_of_the_slab_at_a_row_start_jumps_left", kRowStart, 9, "ABCDEFGH[]IJKLMNOPQRSTUVWXYZ"},
    {"F_starting_the_row_after_the_slab_stays", kRowEnd, 7,   nullptr},
    {"E_left_of_the_slab_at_a_row_end_jumps_right", kRowEnd, 4,   "ABCD[]EFGHIJKLMNOPQRSTUVWXYZ"},
    {"L_under_the_slab_at_a_row_end_goes_up_with_K", kRowEnd, 13, "ABCDEKLFGHIJ[]MNOPQRSTUVWXYZ"},
    // Row 0 never looks above, row 3 never looks below.
    {"top_row_letter_far_from_the_slab_stays", kMid, 5,  nullptr},
    {"bottom_row_letter_far_from_the_slab_stays", kMid, 27, nullptr},
    {"bottom_left_corner_stays", kMid, 21, nullptr},
};
// clang-format on

void PrintTo(const MoveCase &c, std::ostream *os) {
    *os << c.before << " press " << c.press;
}

class MoveRule : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveRule, MovesExactlyAsTheRuleSays) {
    const MoveCase &c = GetParam();
    Cells cells = board(c.before);
    applyMove(cells, c.press);
    EXPECT_EQ(toString(cells), c.after ? c.after : c.before);
    EXPECT_TRUE(isWellFormed(cells));
}

INSTANTIATE_TEST_SUITE_P(Board, MoveRule, testing::ValuesIn(kMoveCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MoveRule, FromSolvedOnlyTUAndZMove) {
    for (int x = 0; x < kCellCount; ++x) {
        Cells cells = solvedCells();
        applyMove(cells, x);
        EXPECT_EQ(cells != solvedCells(), x == 19 || x == 20 || x == 25) << "press on " << x;
    }
}

TEST(MoveRule, MovingBackRestoresTheBoard) {
    // A letter that jumped or changed rows can always go straight back.
    struct {
        int there, back;
    } const cases[] = {{25, 27}, {19, 26}, {20, 27}};
    for (const auto &c : cases) {
        Cells cells = solvedCells();
        applyMove(cells, c.there);
        ASSERT_NE(cells, solvedCells());
        applyMove(cells, c.back);
        EXPECT_EQ(cells, solvedCells()) << c.there << " then " << c.back;
    }
}

TEST(SolvedTest, LooksAtTheLettersOnly) {
    EXPECT_TRUE(isSolved(solvedCells()));
    EXPECT_FALSE(isSolved(board("ABCDEFGHIJKLMNOPQRSTUVWXY[]Z")));
    EXPECT_FALSE(isSolved(board("BACDEFGHIJKLMNOPQRSTUVWXYZ[]")));
    // Only the last two letters out of place: the test reads to the end of the letters.
    EXPECT_FALSE(isSolved(board("ABCDEFGHIJKLMNOPQRSTUVWXZY[]")));
}

TEST(BoardText, RoundTripsAndRejectsMalformedBoards) {
    EXPECT_EQ(toString(solvedCells()), kSolved);
    EXPECT_EQ(cellsFromString(kMid).has_value(), true);
    const char *bad[] = {
        "",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ[",  // too short
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ][", // halves swapped
        "ABCDEF[]GHIJKLMNOPQRSTUVWXYZ", // slab split over rows 0 and 1
        "AACDEFGHIJKLMNOPQRSTUVWXYZ[]", // A twice, B missing
        "ABCDEFGHIJKLMNOPQRSTUVWXYz[]", // not a capital
    };
    for (const char *text : bad)
        EXPECT_FALSE(cellsFromString(text).has_value()) << text;
}

} // namespace
} // namespace lemvaro::test
