#include "board.h"

#include <utility>

namespace lemvaro {

Cells solvedCells() {
    Cells cells{};
    for (int i = 0; i < kCellCount; ++i)
        cells[i] = static_cast<std::uint8_t>(i);
    return cells;
}

namespace {

// Steps from a cell to its neighbours.
constexpr int kUp = -kColumns;
constexpr int kDown = kColumns;
constexpr int kLeft = -1;
constexpr int kRight = 1;

// The pressed letter at x and its neighbour at x + side change rows with the slab, whose half
// at x + vertical stands directly over (or under) x.
void changeRows(Cells &c, int x, int vertical, int side) {
    const int facing = x + vertical;
    std::swap(c[facing], c[x]);
    std::swap(c[facing + side], c[x + side]);
}

// The letter at x jumps across the slab at x + side and x + 2 * side; the slab moves one cell
// towards where the letter was.
void jump(Cells &c, int x, int side) {
    const int landing = x + 2 * side;
    const std::uint8_t letter = c[x];
    c[x] = c[x + side];
    c[x + side] = c[landing];
    c[landing] = letter;
}

} // namespace

void applyMove(Cells &c, int x) {
    // Four tests in this order; the slab cannot touch x in two ways at once, so the first that
    // fires is the only one that could.
    if (rowOf(x) > 0) {
        if (c[x + kUp] == kSlabLeft) // the letters at x and x + 1 go up, the slab comes down
            return changeRows(c, x, kUp, kRight);
        if (c[x + kUp] == kSlabRight) // the letters at x - 1 and x go up
            return changeRows(c, x, kUp, kLeft);
    }
    if (rowOf(x) < kRows - 1) {
        if (c[x + kDown] == kSlabLeft)
            return changeRows(c, x, kDown, kRight);
        if (c[x + kDown] == kSlabRight)
            return changeRows(c, x, kDown, kLeft);
    }
    // The column tests come before the neighbour is read and keep both cells the letter jumps
    // over inside x's own row: a press at the end of a row never reaches into the next one.
    if (columnOf(x) < kColumns - 2 && c[x + kRight] == kSlabLeft)
        return jump(c, x, kRight);
    if (columnOf(x) > 1 && c[x + kLeft] == kSlabRight)
        return jump(c, x, kLeft);
}

bool isSolved(const Cells &cells) {
    // Cells 26 and 27 need no look: with A..Z in place only the slab is left for them.
    for (int i = 0; i < kLetterCount; ++i) {
        if (cells[i] != i)
            return false;
    }
    return true;
}

int cellOf(const Cells &cells, char letter) {
    if (letter < 'A' || letter > 'Z')
        return -1;
    for (int k = 0; k < kCellCount; ++k) {
        if (cells[k] == letter - 'A')
            return k;
    }
    return -1; // only on a board that is not well-formed
}

bool isWellFormed(const Cells &cells) {
    std::array<bool, kCellCount> seen{};
    for (auto v : cells) {
        if (v >= kCellCount || seen[v])
            return false;
        seen[v] = true;
    }
    for (int k = 0; k < kCellCount; ++k) {
        if (cells[k] == kSlabLeft)
            return columnOf(k) != kColumns - 1 && cells[k + 1] == kSlabRight;
    }
    return false;
}

std::string toString(const Cells &cells) {
    std::string text(kCellCount, '?');
    for (int k = 0; k < kCellCount; ++k) {
        const int v = cells[k];
        text[k] = v == kSlabLeft ? '[' : v == kSlabRight ? ']' : static_cast<char>('A' + v);
    }
    return text;
}

std::optional<Cells> cellsFromString(std::string_view text) {
    if (text.size() != kCellCount)
        return std::nullopt;
    Cells cells{};
    for (int k = 0; k < kCellCount; ++k) {
        const char ch = text[k];
        if (ch == '[')
            cells[k] = kSlabLeft;
        else if (ch == ']')
            cells[k] = kSlabRight;
        else if (ch >= 'A' && ch <= 'Z')
            cells[k] = static_cast<std::uint8_t>(ch - 'A');
        else
            return std::nullopt;
    }
    if (!isWellFormed(cells))
        return std::nullopt;
    return cells;
}

} // namespace lemvaro
