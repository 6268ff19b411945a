#pragma once

// What a screen reader finds in the window, decided once for every front end: what each part
// is (its role) and is called, the order in which the parts are read, and how the win is
// announced. Each front end renders it with its platform's bridge (AT-SPI through Qt, ARIA on
// the page, MSAA on Windows) and decides none of it itself. Plain C++, no toolkit.

#include "board.h"
#include "layout.h"

#include <cstddef>
#include <iterator>

namespace lemvaro::access {

enum class Role {
    // The window: named by its caption. On the page, the panel, which tells a screen reader
    // that it is an application, so that the letter keys reach the game instead of the
    // reader's own commands.
    Window,
    // The 28 tiles as a table of 4 rows of 7 cells (board.h), read row by row; where the
    // platform has no table, a group of rows, or the tiles alone in the same order.
    Board,
    // A tile: a push button named by what it shows (Middle::tileName), pressed as a mouse press on
    // it
    // is. It never takes the keyboard focus.
    Tile,
    // A push button named by its text: start, the only control that takes the keyboard focus.
    Button,
    // The clock: a timer whose text changes every second; it is never announced by itself.
    Clock,
    // The win: announced once, as it appears, after whatever the reader is saying. It is part
    // of the window from the start, empty or hidden, so that the reader knows it before.
    Announcement,
    // Static text.
    Text,
};

// A part of the window other than the tiles: the window itself, the board, or one of the
// layout's controls.
struct Part {
    int control; // where layout::kControls has it; kNoControl for the window and the board
    Role role;
    const char *name; // what it is called: the layout's text where this is null
};

inline constexpr int kNoControl = -1;
inline constexpr const char *kBoardName = "board";

// The window: named by its caption, the leading blank trimmed by every screen reader.
inline constexpr Part kWindow = {kNoControl, Role::Window, layout::kCaption};

// The window's parts in reading order: the board first, then what stands under it from top to
// bottom. The tiles within the board are read by cell, 0 to 27.
inline constexpr Part kReadingOrder[] = {
    {kNoControl, Role::Board, kBoardName},
    {layout::kMessageIndex, Role::Announcement, nullptr},
    {layout::kStartIndex, Role::Button, nullptr},
    {layout::kClockIndex, Role::Clock, nullptr},
    {layout::kCreditIndex, Role::Text, nullptr},
};

// The board's table is the board itself: kRows rows of kColumns cells, the tile of cell k
// standing in row rowOf(k), column columnOf(k) (board.h).

// Where the layout's control `control` stands in the reading order (0 the board), or -1 for
// an index that is none.
constexpr int readingIndex(int control) {
    for (std::size_t i = 0; i < std::size(kReadingOrder); ++i) {
        if (kReadingOrder[i].role != Role::Board && kReadingOrder[i].control == control)
            return static_cast<int>(i);
    }
    return -1;
}

// The role of the layout's control `control`; Text for an index that is none.
constexpr Role roleOf(int control) {
    const int i = readingIndex(control);
    return i < 0 ? Role::Text : kReadingOrder[i].role;
}

constexpr bool everyControlIsRead() {
    for (int i = 0; i < static_cast<int>(layout::kControlCount); ++i) {
        if (readingIndex(i) < 0)
            return false;
    }
    return std::size(kReadingOrder) == layout::kControlCount + 1 &&
           kReadingOrder[0].role == Role::Board;
}

static_assert(cellAt(rowOf(kCellCount - 1), columnOf(kCellCount - 1)) == kCellCount - 1,
              "every tile a cell of the table");
static_assert(everyControlIsRead(), "each control, and the board, read once; the board first");
static_assert(roleOf(layout::kMessageIndex) == Role::Announcement);

} // namespace lemvaro::access
