#include "board.h"

#include "view.h"

#include <cstring>
#include <vector>

namespace lemvaro {

Cells solvedCells() {
    Cells cells{};
    for (int i = 0; i < kCellCount; ++i)
        cells[i] = static_cast<std::uint8_t>(i);
    return cells;
}

namespace {

void picture(const Cells &cells, int k, View &view) {
    view.setTilePicture(k, cells[k]);
}

} // namespace

void applyMove(Cells &c, int x, View &view) {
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

namespace {

// The moves as a table, made once from applyMove: for each place of the slab's left half and
// each press, where the slab goes and which move (if any) the press makes.
struct Step {
    std::uint8_t dst[4]; // cell dst[i] takes the value cell src[i] held before the move
    std::uint8_t src[4];
    std::uint8_t call[4]; // the cells whose pictures are reported, in order
    std::uint8_t calls;   // how many of call[] are used: 3 or 4
};

constexpr int kPressValues = 32;   // a row of the table holds presses 0..27 and spare room
constexpr int kSpare = kCellCount; // a cell past the board's end: takes a move's unused writes

struct Place {
    const Place *after[kPressValues]; // the slab's place after each press
    std::uint8_t step[kPressValues];  // the move each press makes; 0 for none
};

struct MoveTable {
    std::array<Place, kCellCount> places{};       // by the cell of the slab's left half
    std::array<Step, 1 + 6 * kCellCount> steps{}; // steps[0] unused; at most six moves a place
};

// Notes the cells a move reports, in order.
class CallList final : public View {
  public:
    void setTilePicture(int cell, int) override {
        cells.push_back(static_cast<std::uint8_t>(cell));
    }
    void setTileVisible(int, bool) override {}
    void setClockText(const std::string &) override {}
    void setMessageVisible(bool) override {}
    void setClockTimerEnabled(bool) override {}
    void beep() override {}
    std::vector<std::uint8_t> cells;
};

// The cell holding value v; 0 when none does.
int placeOf(const Cells &cells, int v) {
    for (int i = 0; i < kCellCount; ++i) {
        if (cells[i] == v)
            return i;
    }
    return 0;
}

MoveTable makeMoveTable() {
    MoveTable table;
    int used = 1;
    for (int s = 0; s < kCellCount; ++s) {
        Place &place = table.places[static_cast<std::size_t>(s)];
        for (auto &after : place.after)
            after = &place;
        if (s % kColumns == kColumns - 1)
            continue; // the slab's left half never stands in a row's last cell
        // A board with the slab at s and every letter in a cell of its own.
        Cells before{};
        for (int i = 0, letter = 0; i < kCellCount; ++i) {
            before[i] = static_cast<std::uint8_t>(i == s       ? kSlabLeft
                                                  : i == s + 1 ? kSlabRight
                                                               : letter++);
        }
        for (int x = 0; x < kCellCount; ++x) {
            Cells after = before;
            CallList calls;
            applyMove(after, x, calls);
            if (after == before)
                continue;
            Step &step = table.steps.at(static_cast<std::size_t>(used));
            int changed = 0;
            for (int i = 0; i < kCellCount; ++i) {
                if (after[i] != before[i]) {
                    step.dst[changed] = static_cast<std::uint8_t>(i);
                    step.src[changed] = static_cast<std::uint8_t>(placeOf(before, after[i]));
                    ++changed;
                }
            }
            // A move of three cells writes the spare cell in the fourth place, and its fourth
            // report (never sent) names the spare cell too.
            for (int i = changed; i < 4; ++i) {
                step.dst[i] = kSpare;
                step.src[i] = 0;
            }
            step.calls = static_cast<std::uint8_t>(calls.cells.size());
            for (std::size_t i = 0; i < 4; ++i)
                step.call[i] = i < calls.cells.size() ? calls.cells[i] : std::uint8_t{kSpare};
            place.after[x] = &table.places[static_cast<std::size_t>(placeOf(after, kSlabLeft))];
            place.step[x] = static_cast<std::uint8_t>(used++);
        }
    }
    return table;
}

} // namespace

void applyPresses(Cells &cells, const std::uint8_t *presses, int count, View &view) {
    static const MoveTable table = makeMoveTable();
    const Place *place = &table.places[static_cast<std::size_t>(placeOf(cells, kSlabLeft))];
    std::array<std::uint8_t, kCellCount + 1> c{}; // the board and the spare cell
    std::memcpy(c.data(), cells.data(), kCellCount);
    struct Report {
        std::uint8_t cell, picture;
    };
    constexpr int kChunk = 256;
    std::uint8_t moves[kChunk];
    Report reports[4 * kChunk];
    for (int done = 0; done < count; done += kChunk) {
        const int end = done + kChunk < count ? done + kChunk : count;
        // Where the slab goes depends only on where it was and the press: follow it first, and
        // note the presses that move something, without a branch on the board.
        int moved = 0;
        for (int i = done; i < end; ++i) {
            const std::uint8_t step = place->step[presses[i]];
            place = place->after[presses[i]];
            moves[moved] = step;
            moved += step != 0;
        }
        // Then make those moves, noting what each tells the view.
        int noted = 0;
        for (int m = 0; m < moved; ++m) {
            const Step &step = table.steps[moves[m]];
            const std::uint8_t v0 = c[step.src[0]], v1 = c[step.src[1]], v2 = c[step.src[2]],
                               v3 = c[step.src[3]];
            c[step.dst[0]] = v0;
            c[step.dst[1]] = v1;
            c[step.dst[2]] = v2;
            c[step.dst[3]] = v3;
            for (int k = 0; k < 4; ++k)
                reports[noted + k] = {step.call[k], c[step.call[k]]};
            noted += step.calls;
        }
        for (int k = 0; k < noted; ++k)
            view.setTilePicture(reports[k].cell, reports[k].picture);
    }
    std::memcpy(cells.data(), c.data(), kCellCount);
}

int solvedTest(const Cells &cells) {
    // Cells 26 and 27 need no look: with A..Z in place only the slab is left for them.
    for (int i = 0; i < kLetterCount; ++i) {
        if (cells[i] != i)
            return 0;
    }
    return 1;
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
            return k % kColumns != kColumns - 1 && cells[k + 1] == kSlabRight;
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
