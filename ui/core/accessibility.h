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

// A part of the window other than the tiles: the board, or one of the layout's controls.
struct Part {
    const char *control; // the layout's name for it; kBoard for the board
    Role role;
    const char *name; // what it is called: the layout's text where this is null
};

inline constexpr const char *kBoard = "board";

// The window: named by its caption, the leading blank trimmed by every screen reader.
inline constexpr Part kWindow = {"window", Role::Window, layout::kCaption};

// The window's parts in reading order: the board first, then what stands under it from top to
// bottom. The tiles within the board are read by cell, 0 to 27.
inline constexpr Part kReadingOrder[] = {
    {kBoard, Role::Board, kBoard},
    {layout::kMessage.name, Role::Announcement, nullptr},
    {layout::kStartButton.name, Role::Button, nullptr},
    {layout::kClock.name, Role::Clock, nullptr},
    {layout::kCredit.name, Role::Text, nullptr},
};

// The board's table is the board itself: kRows rows of kColumns cells, the tile of cell k
// standing in row rowOf(k), column columnOf(k) (board.h).

// Where a part stands in the reading order (0 the board), or -1 for a name that is none.
constexpr int readingIndex(const char *control) {
    for (std::size_t i = 0; i < std::size(kReadingOrder); ++i) {
        const char *a = kReadingOrder[i].control;
        const char *b = control;
        while (*a && *a == *b)
            ++a, ++b;
        if (*a == *b)
            return static_cast<int>(i);
    }
    return -1;
}

// The role of the part called `control`; Text for a name that is none.
constexpr Role roleOf(const char *control) {
    const int i = readingIndex(control);
    return i < 0 ? Role::Text : kReadingOrder[i].role;
}
constexpr Role roleOf(const layout::Control &control) {
    return roleOf(control.name);
}

constexpr bool everyControlIsRead() {
    for (const layout::Control &control : layout::kControls) {
        if (readingIndex(control.name) < 0)
            return false;
    }
    return std::size(kReadingOrder) == std::size(layout::kControls) + 1;
}

static_assert(cellAt(rowOf(kCellCount - 1), columnOf(kCellCount - 1)) == kCellCount - 1,
              "every tile a cell of the table");
static_assert(everyControlIsRead(), "each control, and the board, read once");
static_assert(readingIndex("start") > readingIndex(kBoard), "the board is read first");
static_assert(roleOf(layout::kMessage) == Role::Announcement);

} // namespace lemvaro::access
