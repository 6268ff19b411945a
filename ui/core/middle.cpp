#include "middle.h"

#include <algorithm>
#include <cmath>

namespace lemvaro {

namespace {

constexpr double kPeriod = layout::kTickMilliseconds;
static_assert(layout::kTickMilliseconds == 1000, "the clock counts whole seconds");

} // namespace

Middle::Middle(Screen &screen, std::unique_ptr<RandomSource> random)
    : m_screen(screen), m_random(std::move(random)) {
    if (!m_random)
        m_random = std::make_unique<Xoshiro128Plus>(clockSeed());
    m_shown.fill(-1);
}

std::string Middle::tileName(int picture) {
    if (picture >= 0 && picture < kLetterCount)
        return std::string(1, static_cast<char>('A' + picture));
    return picture == kSlabLeft ? "slab, left half" : "slab, right half";
}

void Middle::open() {
    reset(m_game);
    m_shuffling = false;
    m_won = false;
    m_clockRunning = false;
    m_seconds = 0;
    draw();
}

void Middle::pressTile(int cell) {
    // The one check at the edge: a front end only knows tiles 0..27, but a page's script or a
    // stray message could say anything.
    if (cell < 0 || cell >= kCellCount)
        return;
    played(Played::What::Press, cell);
    if (press(m_game, cell))
        completed();
    draw();
}

bool Middle::pointerDown(int cell, const pointer::PointerEvent &event) {
    const pointer::Decision d = pointer::decide(event);
    if (d.press)
        pressTile(cell);
    return d.consumed;
}

void Middle::start(Time now) {
    played(Played::What::Start, -1);
    // The message goes and the tiles are hidden while the board is shuffled.
    m_won = false;
    m_shuffling = true;
    draw();
    lemvaro::start(m_game, *m_random);
    m_shuffling = false;
    // The clock starts afresh: its first second ends one period from now.
    m_clockRunning = true;
    m_clockStart = now;
    m_seconds = 0;
    m_tickDue = static_cast<int>(kPeriod);
    draw();
}

keys::Decision Middle::keyDown(const keys::KeyEvent &key, Time now) {
    const keys::Decision d = keys::decide(key);
    switch (d.action) {
    case keys::Decision::Action::PressLetter: {
        played(Played::What::Press, cellOf(m_game.cells, d.letter));
        if (pressLetter(m_game, d.letter))
            completed();
        draw();
        break;
    }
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
    if (m_clockRunning) {
        const double since = now - m_clockStart;
        m_seconds = clockSeconds(since);
        // The next tick comes as the next second begins; beyond 59:59 the clock stands still
        // but the ticks go on.
        const double next = m_clockStart + (std::floor(since / kPeriod) + 1) * kPeriod - now;
        m_tickDue = static_cast<int>(std::clamp(std::ceil(next), 1.0, kPeriod));
    }
    draw();
}

void Middle::completed() {
    m_clockRunning = false;
    m_won = true;
    m_beepDue = true;
}

void Middle::played(Played::What what, int cell) {
    if (m_played)
        m_played->played({what, cell});
}

void Middle::redrawTiles() {
    m_shown.fill(-1);
    draw();
}

void Middle::setContrast(const look::Request &request) {
    const look::Colours colours = look::decide(request);
    if (colours == m_colours)
        return;
    m_colours = colours;
    m_screen.setLook(m_colours);
    redrawTiles();
}

void Middle::draw() {
    if (m_messageShown != m_won) {
        m_screen.setMessageVisible(m_won);
        m_messageShown = m_won;
    }
    if (m_beepDue) {
        m_screen.beep();
        m_beepDue = false;
    }
    for (int k = 0; k < kCellCount; ++k)
        drawTile(k);
    if (m_clockRunning && m_tickDue) {
        m_screen.scheduleTick(*m_tickDue);
        m_tickAsked = true;
    } else if (!m_clockRunning && m_tickAsked) {
        m_screen.scheduleTick(Screen::kNoTick);
        m_tickAsked = false;
    }
    m_tickDue.reset();
    std::string clock = clockText(m_seconds);
    if (clock != m_clockShown) {
        m_screen.setClockText(clock);
        m_clockShown = std::move(clock);
    }
}

void Middle::drawTile(int cell) {
    auto &visible = m_visible[static_cast<std::size_t>(cell)];
    if (m_shuffling) {
        // Hidden tiles take no picture: each is given its new one as it is shown again.
        if (visible != false)
            m_screen.setTileVisible(cell, false);
        visible = false;
        return;
    }
    if (m_shown[static_cast<std::size_t>(cell)] != pictureOf(cell))
        showPicture(cell); // never shown with a stale picture, not even for a moment
    if (visible != true)
        m_screen.setTileVisible(cell, true);
    visible = true;
}

void Middle::showPicture(int cell) {
    const int v = pictureOf(cell);
    m_screen.showTilePicture(cell, v, tileName(v));
    m_shown[static_cast<std::size_t>(cell)] = v;
}

} // namespace lemvaro
