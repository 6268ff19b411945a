#include "middle.h"

#include "layout.h"

#include <algorithm>
#include <cmath>

namespace lemvaro {

namespace {

constexpr double kPeriod = layout::kTickMilliseconds;
// A tick this much before its second is due counts it: timers whose clocks are coarser than
// the monotonic time's may wake a hair early.
constexpr double kEarly = 5;

} // namespace

Middle::Middle(Screen &screen, std::unique_ptr<RandomSource> random)
    : m_screen(screen), m_random(std::move(random)) {
    if (!m_random)
        m_random = std::make_unique<Xoshiro128Plus>(clockSeed());
    m_shown.fill(-1);
    m_visible.fill(true); // every front end makes its tiles visible
}

std::string Middle::tileName(int picture) {
    if (picture >= 0 && picture < kLetterCount)
        return std::string(1, static_cast<char>('A' + picture));
    return picture == kSlabLeft ? "slab, left half" : "slab, right half";
}

void Middle::open() {
    reset(m_game);
    m_clockRunning = false;
    for (int i = 0; i < kCellCount; ++i) {
        m_pictureOf[i] = m_game.cells[i];
        setTileVisible(i, true);
    }
    finish();
}

void Middle::pressTile(int cell) {
    // The one check at the edge: a front end only knows tiles 0..27, but a page's script or a
    // stray message could say anything.
    if (cell < 0 || cell >= kCellCount)
        return;
    played(Played::What::Press, cell);
    press(m_game, cell, *this);
    finish();
}

bool Middle::pointerDown(int cell, const pointer::PointerEvent &event) {
    const pointer::Decision d = pointer::decide(event);
    if (d.press)
        pressTile(cell);
    return d.consumed;
}

void Middle::start(Time now) {
    played(Played::What::Start, -1);
    lemvaro::start(m_game, *m_random, *this);
    // The clock was switched off and on: its first second ends one period from now.
    m_clockStart = now;
    m_ticks = 0;
    m_screen.scheduleTick(static_cast<int>(kPeriod));
    m_tickAsked = true;
    finish();
}

keys::Decision Middle::keyDown(const keys::KeyEvent &key, Time now) {
    const keys::Decision d = keys::decide(key);
    switch (d.action) {
    case keys::Decision::Action::PressLetter:
        if (m_played) {
            const auto at = std::find(m_game.cells.begin(), m_game.cells.end(), d.letter - 'A');
            played(Played::What::Press, static_cast<int>(at - m_game.cells.begin()));
        }
        pressLetter(m_game, d.letter, *this);
        finish();
        break;
    case keys::Decision::Action::Start:
        start(now);
        break;
    case keys::Decision::Action::None:
        break;
    }
    return d;
}

void Middle::tick(Time now) {
    m_tickAsked = false;
    if (!m_clockRunning) {
        finish();
        return;
    }
    const double since = now - m_clockStart;
    const auto due = static_cast<long long>(std::floor((since + kEarly) / kPeriod));
    if (due > m_ticks) {
        // Beyond an hour the clock stands at 59:59 whatever the count, so a machine that slept
        // for days catches up in at most an hour's ticks.
        const long long missed = std::min<long long>(due - m_ticks, kClockLimit + 1);
        for (long long n = 0; n < missed; ++n)
            lemvaro::tick(m_game, *this);
        m_ticks = due;
    }
    const double next = m_clockStart + static_cast<double>(m_ticks + 1) * kPeriod - now;
    m_screen.scheduleTick(static_cast<int>(std::clamp(std::ceil(next), 1.0, kPeriod + kEarly)));
    m_tickAsked = true;
    finish();
}

void Middle::played(Played::What what, int cell) {
    if (m_played)
        m_played->played({what, cell});
}

void Middle::redrawTiles() {
    m_shown.fill(-1);
    finish();
}

void Middle::setContrast(const look::Request &request) {
    const look::Colours colours = look::decide(request);
    if (colours == m_colours)
        return;
    m_colours = colours;
    m_screen.setLook(m_colours);
    redrawTiles();
}

void Middle::finish() {
    for (int k = 0; k < kCellCount; ++k) {
        if (m_visible[k] && m_shown[k] != m_pictureOf[k])
            showPicture(k);
    }
    if (!m_clockText.empty()) {
        m_screen.setClockText(m_clockText);
        m_clockText.clear();
    }
    if (!m_clockRunning && m_tickAsked) {
        m_screen.scheduleTick(Screen::kNoTick);
        m_tickAsked = false;
    }
}

void Middle::showPicture(int cell) {
    const int v = m_pictureOf[cell];
    m_screen.showTilePicture(cell, v, tileName(v));
    m_shown[cell] = v;
}

void Middle::setTilePicture(int cell, int picture) {
    // Drawn when the handler ends; a hidden tile (during a shuffle) takes it when shown again.
    m_pictureOf[cell] = picture;
}

void Middle::setTileVisible(int cell, bool visible) {
    if (visible && m_shown[cell] != m_pictureOf[cell])
        showPicture(cell); // never shown with a stale picture, not even for a moment
    m_visible[cell] = visible;
    m_screen.setTileVisible(cell, visible);
}

void Middle::setClockText(const std::string &text) {
    m_clockText = text; // a tick that catches up several seconds draws only the last
}

void Middle::setMessageVisible(bool visible) {
    m_screen.setMessageVisible(visible);
}

void Middle::setClockTimerEnabled(bool enabled) {
    m_clockRunning = enabled;
}

void Middle::beep() {
    m_screen.beep();
}

} // namespace lemvaro
