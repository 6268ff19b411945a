#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lemvaro {

class View;

inline constexpr int kColumns = 7;
inline constexpr int kRows = 4;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kLetterCount = 26;
inline constexpr int kSlabLeft = 26;  // value of the slab's left half
inline constexpr int kSlabRight = 27; // value of the slab's right half

// The board, row by row: cells[7 * row + column] is the value standing in that cell.
// Values 0..25 are the letters A..Z, 26 and 27 the two halves of the slab.
using Cells = std::array<std::uint8_t, kCellCount>;

// Every value in its own cell: A..Z in reading order, the slab in the last two cells.
Cells solvedCells();

// Applies the move rule for a press on cell x (0..27) and tells `view` the new picture of
// every cell that changed. A press that touches the slab in none of the four ways moves nothing.
// `cells` must be well-formed (see isWellFormed), as every board the game makes is.
void applyMove(Cells &cells, int x, View &view);

// 1 when A..Z stand in cells 0..25 in order, else 0.
int solvedTest(const Cells &cells);

// True when `cells` holds every value once and the slab's right half stands directly right of
// its left half, in the same row.
bool isWellFormed(const Cells &cells);

// The board as 28 characters: 'A'..'Z' for the letters, '[' and ']' for the slab's halves.
std::string toString(const Cells &cells);
// The reverse of toString; empty when the text is not a well-formed board.
std::optional<Cells> cellsFromString(std::string_view text);

} // namespace lemvaro
