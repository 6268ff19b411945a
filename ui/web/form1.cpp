#include "form1.h"

#include "layout.h"

#include <emscripten/emscripten.h>

namespace {

// The page's side of the view calls: lemvaro.js gives the module a `view` object.
EM_JS(void, jsDrawTile, (int cell, int picture), { Module.view.drawTile(cell, picture); });
EM_JS(void, jsShowTile, (int cell, int visible), { Module.view.showTile(cell, !!visible); });
EM_JS(void, jsSetClock, (const char *text), { Module.view.setClock(UTF8ToString(text)); });
EM_JS(void, jsShowMessage, (int visible), { Module.view.showMessage(!!visible); });
EM_JS(void, jsSetTimer, (int enabled, int period), { Module.view.setTimer(!!enabled, period); });
EM_JS(void, jsBeep, (), { Module.view.beep(); });

} // namespace

namespace lemvaro {

Form1::Form1() : m_random(clockSeed()) {
    m_drawn.fill(-1);
}

void Form1::Form_Load() {
    // The page centres the panel itself, and the tiles stand where the page puts them
    // (layout::tileRect); what is left is the game and the pictures.
    reset(m_game);
    for (int i = 0; i < kCellCount; ++i)
        m_pictureOf[i] = m_game.cells[i];
    drawChangedTiles();
}

void Form1::tile_MouseDown(int Index) {
    idou(m_game, Index, *this);
    drawChangedTiles();
}

void Form1::Command1_Click() {
    start(m_game, m_random, *this);
    drawChangedTiles();
}

void Form1::Command1_KeyDown(int KeyCode) {
    Kb(m_game, KeyCode, *this);
    drawChangedTiles();
}

void Form1::Timer1_Timer() {
    tick(m_game, *this);
}

void Form1::drawChangedTiles() {
    for (int k = 0; k < kCellCount; ++k) {
        if (m_drawn[k] != m_pictureOf[k]) {
            jsDrawTile(k, m_pictureOf[k]);
            m_drawn[k] = m_pictureOf[k];
        }
    }
}

void Form1::setTilePicture(int cell, int picture) {
    m_pictureOf[cell] = picture;
}

void Form1::setTileVisible(int cell, bool visible) {
    jsShowTile(cell, visible);
}

void Form1::setClockText(const std::string &text) {
    jsSetClock(text.c_str());
}

void Form1::setMessageVisible(bool visible) {
    jsShowMessage(visible);
}

void Form1::setClockTimerEnabled(bool enabled) {
    jsSetTimer(enabled, layout::kTickMilliseconds);
}

void Form1::beep() {
    jsBeep();
}

} // namespace lemvaro
