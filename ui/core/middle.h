#pragma once

// The game's middle, between the puzzle and a front end: it owns the game and the shuffle's
// random source, takes every event a front end turns into one of its handlers, decides what
// a key means and how the clock counts, keeps track of which picture each tile shows, and
// draws through one narrow Screen. Written once for the Qt, the Windows and the web front
// ends. Plain C++, no toolkit.

#include "game.h"
#include "keys.h"
#include "look.h"
#include "pointer.h"
#include "random.h"
#include "screen.h"
#include "view.h"

#include <array>
#include <memory>
#include <string>

namespace lemvaro {

class Middle final : private View {
  public:
    // Times are milliseconds of a monotonic clock (any origin), as the front end reads it.
    using Time = double;

    // `random` feeds the shuffles; without one the middle seeds its own from the clock.
    explicit Middle(Screen &screen, std::unique_ptr<RandomSource> random = nullptr);
    Middle(const Middle &) = delete;
    Middle &operator=(const Middle &) = delete;

    // The event handlers, named after their control and event.
    // open: the solved board, no game running; every tile shows its cell.
    void open();
    // A press on tile `cell`. Outside 0..27, nothing. (Assistive technology's press.)
    void pressTile(int cell);
    // A pointer's event on tile cell, described as the platform reports it: a press presses
    // the tile (pointer::decide). True when the platform's own handling of the event is to be
    // left out.
    bool pointerDown(int cell, const pointer::PointerEvent &event);
    // "start": a new game, its clock counting from `now`.
    void start(Time now);
    // A key while the window has the keyboard. The decision also tells the front end whether
    // the platform's own handling of the key is to be left out (keys::Decision).
    keys::Decision keyDown(const keys::KeyEvent &key, Time now);
    // The tick the screen was asked for (Screen::scheduleTick) has come.
    void tick(Time now);

    // The front end drew its pictures anew (another pixel ratio): every tile is shown again.
    void redrawTiles();

    // What the player's system says about contrast, as the window opens and whenever it
    // changes: a new look is handed to the screen and the board drawn again in it; the game,
    // its clock and its board go on.
    void setContrast(const look::Request &request);
    // The look the window is in (the standard look until told otherwise).
    const look::Colours &colours() const { return m_colours; }

    // What a player's input did in the game: a press on a cell (by a tile or a letter key), or
    // a start.
    struct Played {
        enum class What { Press, Start };
        What what = What::Press;
        int cell = -1; // the cell pressed; -1 for a start
        bool operator==(const Played &) const = default;
    };
    // Told of every press and start as the game takes it: the front ends' tests compare what
    // each makes of the same player's actions by it.
    class PlayedListener {
      public:
        virtual ~PlayedListener() = default;
        virtual void played(const Played &played) = 0;
    };
    // `listener` (null: none) must outlive the middle or be replaced first.
    void setPlayedListener(PlayedListener *listener) { m_played = listener; }

    // Leaving now would lose a game in progress.
    bool gameRunning() const { return m_game.playing == 1; }
    const Game &game() const { return m_game; }
    // The picture tile `cell` is to show (it takes it when it is next visible).
    int pictureOf(int cell) const { return m_pictureOf[static_cast<std::size_t>(cell)]; }

    // What a screen reader calls picture v: its letter, or the half of the slab it shows.
    static std::string tileName(int picture);

  private:
    // View: the puzzle's calls, collected and passed on to the screen.
    void setTilePicture(int cell, int picture) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void setClockTimerEnabled(bool enabled) override;
    void beep() override;

    void showPicture(int cell); // the screen's tile takes the picture it is to show
    void finish(); // the end of every handler: draw what changed, cancel a tick not needed

    void played(Played::What what, int cell);

    Screen &m_screen;
    std::unique_ptr<RandomSource> m_random;
    PlayedListener *m_played = nullptr;
    Game m_game; // cells, solved, playing, elapsed

    std::array<int, kCellCount> m_pictureOf{}; // the picture each tile is to show
    std::array<int, kCellCount> m_shown{};     // the picture the screen's tile shows; -1 none
    std::array<bool, kCellCount> m_visible{};  // whether the screen's tile is visible

    look::Colours m_colours = look::standard();

    std::string m_clockText; // the clock's text to hand to the screen; empty when it has it

    // The clock counts whole seconds from the start of a game against the front end's
    // monotonic time, so a late, early or missed tick neither loses nor adds a second.
    bool m_clockRunning = false;
    Time m_clockStart = 0;
    long long m_ticks = 0;    // seconds counted since m_clockStart
    bool m_tickAsked = false; // the screen has a tick scheduled
};

} // namespace lemvaro
