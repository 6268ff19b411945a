#pragma once

// The game's middle, between the puzzle and a front end: it owns the game and the shuffle's
// random source, takes every event a front end turns into one of its handlers, decides what
// a key means and how the clock counts, keeps what the screen shows and, at the end of every
// handler, draws what differs through one narrow Screen. Written once for the Qt, the Windows
// and the web front ends. Plain C++, no toolkit.

#include "game.h"
#include "keys.h"
#include "layout.h"
#include "look.h"
#include "pointer.h"
#include "random.h"
#include "screen.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace lemvaro {

class Middle final {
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
    bool gameRunning() const { return m_game.playing; }
    const Game &game() const { return m_game; }
    // The picture tile `cell` is to show: the value its cell holds (it takes it when it is next
    // visible).
    int pictureOf(int cell) const { return m_game.cells[static_cast<std::size_t>(cell)]; }

    // What a screen reader calls picture v: its letter, or the half of the slab it shows.
    static std::string tileName(int picture);

  private:
    // The end of every handler: what the screen is to show is compared with what it shows, and
    // the differences drawn, in this order: the message, the beep, the tiles (each its picture
    // before it is shown again), the tick, the clock.
    void draw();
    void drawTile(int cell);
    void showPicture(int cell);

    void played(Played::What what, int cell);
    // The running game was completed: the clock stops, the message shows, a beep.
    void completed();

    Screen &m_screen;
    std::unique_ptr<RandomSource> m_random;
    PlayedListener *m_played = nullptr;
    Game m_game; // cells, solved, playing

    // What the screen is to show, besides the board.
    bool m_shuffling = false; // the tiles are hidden while a start shuffles
    bool m_won = false;       // the message shows from a win until the next start
    bool m_beepDue = false;
    // The clock: whole seconds since the start of the game, read from the front end's monotonic
    // time at each tick, so that a late, early or missed tick neither loses nor adds a second.
    // It stands still from a win on.
    bool m_clockRunning = false;
    Time m_clockStart = 0;
    int m_seconds = 0;
    std::optional<int> m_tickDue; // a tick to ask for, in milliseconds from now

    // What the screen shows. A tile's picture and whether it is visible are unknown until open
    // draws them (-1, nullopt); the clock and the message are as the layout opens them.
    std::array<int, kCellCount> m_shown{};
    std::array<std::optional<bool>, kCellCount> m_visible{};
    std::string m_clockShown = layout::kClock.text;
    bool m_messageShown = layout::kMessage.visible;
    bool m_tickAsked = false; // the screen has a tick scheduled

    look::Colours m_colours = look::standard();
};

} // namespace lemvaro
