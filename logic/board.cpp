#include "board.h"

#include "view.h"

namespace lemvaro {

Cells solvedCells()
{
    Cells cells{};
    for (int i = 0; i < kCellCount; ++i)
        cells[i] = static_cast<std::uint8_t>(i);
    return cells;
}

namespace {

void picture(const Cells &cells, int k, View &view) { view.setTilePicture(k, cells[k]); }

} // namespace

void applyMove(Cells &c, int x, View &view)
{
    // The four tests run in this order and each sees what the earlier ones left; the slab
    // cannot touch x in two ways at once, so at most one of them changes anything.
    if (x - 7 > -1) {
        if (c[x - 7] == kSlabLeft) {
            // The slab's left half is directly above x: x and x + 1 go up, the slab comes down.
            c[x - 7] = c[x];
            c[x - 6] = c[x + 1];
            c[x] = kSlabLeft;
            c[x + 1] = kSlabRight;
            picture(c, x - 7, view);
            picture(c, x - 6, view);
            view.setTilePicture(x, kSlabLeft);
            view.setTilePicture(x + 1, kSlabRight);
        }
        if (c[x - 7] == kSlabRight) {
            // The slab's right half is directly above x: x - 1 and x go up.
            c[x - 7] = c[x];
            c[x - 8] = c[x - 1];
            c[x] = kSlabRight;
            c[x - 1] = kSlabLeft;
            picture(c, x - 7, view);
            picture(c, x - 8, view);
            view.setTilePicture(x, kSlabRight);
            view.setTilePicture(x - 1, kSlabLeft);
        }
    }
    if (x + 7 < kCellCount) {
        if (c[x + 7] == kSlabLeft) {
            c[x + 7] = c[x];
            c[x + 8] = c[x + 1];
            c[x] = kSlabLeft;
            c[x + 1] = kSlabRight;
            picture(c, x + 7, view);
            picture(c, x + 8, view);
            view.setTilePicture(x, kSlabLeft);
            view.setTilePicture(x + 1, kSlabRight);
        }
        if (c[x + 7] == kSlabRight) {
            c[x + 7] = c[x];
            c[x + 6] = c[x - 1];
            c[x] = kSlabRight;
            c[x - 1] = kSlabLeft;
            picture(c, x + 7, view);
            picture(c, x + 6, view);
            view.setTilePicture(x, kSlabRight);
            view.setTilePicture(x - 1, kSlabLeft);
        }
    }
    // The column tests keep both neighbours inside x's own row, so a press at the end of a row
    // never reaches into the next or the previous one.
    if (x % kColumns < 5 && c[x + 1] == kSlabLeft) {
        // The letter jumps two cells right, across the slab; the slab moves one cell left.
        c[x + 2] = c[x];
        c[x] = kSlabLeft;
        c[x + 1] = kSlabRight;
        picture(c, x + 2, view);
        view.setTilePicture(x, kSlabLeft);
        view.setTilePicture(x + 1, kSlabRight);
    }
    if (x % kColumns > 1 && c[x - 1] == kSlabRight) {
        c[x - 2] = c[x];
        c[x] = kSlabRight;
        c[x - 1] = kSlabLeft;
        picture(c, x - 2, view);
        view.setTilePicture(x, kSlabRight);
        view.setTilePicture(x - 1, kSlabLeft);
    }
}

int solvedTest(const Cells &cells)
{
    // Cells 26 and 27 need no look: with A..Z in place only the slab is left for them.
    int solved = 1;
    for (int i = 0; i < kLetterCount; ++i) {
        if (cells[i] != i)
            solved = 0;
    }
    return solved;
}

bool isWellFormed(const Cells &cells)
{
    std::array<bool, kCellCount> seen{};
    for (auto v : cells) {
        if (v >= kCellCount || seen[v])
            return false;
        seen[v] = true;
    }
    for (int k = 0; k < kCellCount; ++k) {
        if (cells[k] == kSlabLeft)
            return k % kColumns != kColumns - 1 && cells[k + 1] == kSlabRight;
    }
    return false;
}

std::string toString(const Cells &cells)
{
    std::string text(kCellCount, '?');
    for (int k = 0; k < kCellCount; ++k) {
        const int v = cells[k];
        text[k] = v == kSlabLeft ? '[' : v == kSlabRight ? ']' : static_cast<char>('A' + v);
    }
    return text;
}

std::optional<Cells> cellsFromString(std::string_view text)
{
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
