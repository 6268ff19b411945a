#pragma once

// The contract between the game's middle and every front end (the Qt window, the Windows
// window, the web page), written once.
//
// Words, as this program uses them:
//   cell     one of the board's 28 places, 0..27, row by row (board.h).
//   tile     the control standing on a cell: it shows a picture and takes presses.
//   picture  what a tile shows: a letter A..Z, or a half of the slab (0..27).
//   slab     the piece two cells wide, its left and right halves side by side; a press
//            that touches it moves it (board.h).
//   start    the button that shuffles a new game; the window's only keyboard control.
//   clock    the label counting a game's whole seconds, "mm:ss", held at 59:59.
//   message  "Congratulations!", shown when a game is won and announced to screen readers.
//   credit   the copyright line under the board.
//   tick     the one timer call the middle asks for, to count the clock's next second.
//   press    what moves a tile: a pointer's press, a letter key, a screen reader's action.
//   key      a key-down as its platform reports it, described for the middle (keys.h).
//   look     the colours the window takes: standard, high contrast, or the system's (look.h).
//
// Who does what. A front end translates its platform's events into the middle's handlers
// (Middle: open, pointerDown, start, keyDown, tick, setContrast, redrawTiles) and draws what
// the middle asks of it through Screen, below. Every rule a player perceives is decided in
// ui/core and asked for by the front end, which carries the answer out:
//   what a key does              keys.h       keys::decide
//   what a pointer's event does  pointer.h    pointer::decide; a screen reader's press is
//                                             pointer::kAssistivePress (Qt's Press action,
//                                             the page's click with no pointer behind it)
//   the rest of a taken key      takenkeys.h  keys::TakenKeys (release, characters, Alt)
//   which control has the focus  focus.h      focus::giveToStart, focus::pressMovesFocus
//   where the window opens       windowplace.h
//   never maximised, its size    windowstate.h  windowstate::allowed, windowstate::Keeper
//   the colours                  look.h       look::decide (through Middle::setContrast)
//   the page's panel             panel.h      web::panelIn
//   the page's sound             sound.h      sound::Gate
//   whether leaving asks first   leaving.h    leavingAsksFirst
// What is left to a front end is what only its platform can do: read its keymap, speak its
// window system's protocol, describe its controls to its screen readers, and draw.

#include "focus.h"
#include "look.h"
#include "panel.h"
#include "pointer.h"
#include "sound.h"
#include "takenkeys.h"
#include "windowplace.h"
#include "windowstate.h"

#include <string>

namespace lemvaro {

// What the game's middle asks of a front end's controls. Each front end carries these out on
// its own widgets, windows or page elements, and decides nothing itself.
class Screen {
  public:
    virtual ~Screen() = default;

    // Tile `cell` (0..27) shows picture `picture` (0..27); `name` is what a screen reader calls
    // it ("Q", "slab, left half").
    virtual void showTilePicture(int cell, int picture, const std::string &name) = 0;
    virtual void setTileVisible(int cell, bool visible) = 0;
    // The clock label shows `text` ("mm:ss").
    virtual void setClockText(const std::string &text) = 0;
    // The message, "Congratulations!".
    virtual void setMessageVisible(bool visible) = 0;
    // Call the middle's tick once, `milliseconds` from now, replacing any tick asked
    // for before; kNoTick: no tick at all.
    virtual void scheduleTick(int milliseconds) = 0;
    // The platform's beep.
    virtual void beep() = 0;
    // The window, its labels and button take `colours`, and the tile pictures are drawn in
    // colours.tiles; the middle then shows every tile anew.
    virtual void setLook(const look::Colours &colours) = 0;

    static constexpr int kNoTick = -1;
};

} // namespace lemvaro
