#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lemvaro {

inline constexpr int kColumns = 7; // cells in a row
inline constexpr int kRows = 4;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kLetterCount = 26;
inline constexpr int kSlabLeft = 26;  // value of the slab's left half
inline constexpr int kSlabRight = 27; // value of the slab's right half

// Cells are numbered row by row from the top left: cell k stands in row k / 7, column k % 7.
constexpr int rowOf(int cell) {
    return cell / kColumns;
}
constexpr int columnOf(int cell) {
    return cell % kColumns;
}
constexpr int cellAt(int row, int column) {
    return row * kColumns + column;
}

// The board, row by row: cells[cellAt(row, column)] is the value standing in that cell.
// Values 0..25 are the letters A..Z, 26 and 27 the two halves of the slab.
using Cells = std::array<std::uint8_t, kCellCount>;

// Every value in its own cell: A..Z in reading order, the slab in the last two cells.
Cells solvedCells();

// Applies the move rule for a press on cell x (0..27). A press that touches the slab in none of
// the four ways moves nothing. `cells` must be well-formed (see isWellFormed), as every board
// the game makes is.
void applyMove(Cells &cells, int x);

// A..Z stand in cells 0..25 in order.
bool isSolved(const Cells &cells);

// The cell that holds `letter` ('A'..'Z'); -1 for any other character.
int cellOf(const Cells &cells, char letter);

// True when `cells` holds every value once and the slab's right half stands directly right of
// its left half, in the same row.
bool isWellFormed(const Cells &cells);

// The board as 28 characters: 'A'..'Z' for the letters, '[' and ']' for the slab's halves.
std::string toString(const Cells &cells);
// The reverse of toString; empty when the text is not a well-formed board.
std::optional<Cells> cellsFromString(std::string_view text);

} // namespace lemvaro
