#include "form1.h"

#include "layout.h"
#include "textfit.h"

#include <emscripten/emscripten.h>

#include <array>

namespace {

// The page's side of the screen calls: lemvaro.js gives the module a `view` object.
EM_JS(void, jsShowTilePicture, (int cell, int picture, const char *name),
      { Module.view.showTilePicture(cell, picture, UTF8ToString(name)); });
EM_JS(void, jsSetTileVisible, (int cell, int visible),
      { Module.view.setTileVisible(cell, !!visible); });
EM_JS(void, jsSetClockText, (const char *text), { Module.view.setClockText(UTF8ToString(text)); });
EM_JS(void, jsSetMessageVisible, (int visible), { Module.view.setMessageVisible(!!visible); });
EM_JS(void, jsScheduleTick, (int milliseconds), { Module.view.scheduleTick(milliseconds); });
EM_JS(void, jsBeep, (), { Module.view.beep(); });
// The width in CSS pixels of `text` in the font of element `id` at `pixels` CSS pixels.
EM_JS(double, jsTextWidth, (const char *id, const char *text, int pixels),
      { return Module.view.textWidth(UTF8ToString(id), UTF8ToString(text), pixels); });
EM_JS(void, jsSetFontPixels, (const char *id, int pixels),
      { Module.view.setFontPixels(UTF8ToString(id), pixels); });

} // namespace

namespace lemvaro {

Form1::Form1() : m_middle(*this) {}

void Form1::Form_Load() {
    // The page stands the controls and the tiles where the layout puts them; what is left is
    // the fonts, the game and the pictures.
    fitText();
    m_middle.Form_Load();
}

void Form1::tile_MouseDown(int Index) {
    m_middle.tile_MouseDown(Index);
}

void Form1::Command1_Click(double now) {
    m_middle.Command1_Click(now);
}

bool Form1::Command1_KeyDown(std::string_view key, std::string_view code, unsigned modifiers,
                             bool repeat, double now) {
    keys::KeyEvent event;
    // The browser's `key` is what the key types with the Shift state at hand; a letter's case
    // makes no difference to what it means, and Shift changes no other key the game uses.
    event.character = keys::characterOfKeyName(key);
    event.usLetter = keys::usLetterOfCode(code);
    event.layout = m_layout;
    event.modifiers = modifiers;
    event.repeat = repeat;
    return m_middle.Command1_KeyDown(event, now);
}

void Form1::Timer1_Timer(double now) {
    m_middle.Timer1_Timer(now);
}

void Form1::setKeyboardLayout(std::string_view entries) {
    std::array<char32_t, 26> typed{};
    int found = 0;
    while (!entries.empty()) {
        const std::size_t end = entries.find('\n');
        const std::string_view line = entries.substr(0, end);
        entries = end == std::string_view::npos ? std::string_view() : entries.substr(end + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        const int letter = keys::usLetterOfCode(line.substr(0, tab));
        if (letter == keys::kNoLetter)
            continue;
        typed[static_cast<std::size_t>(letter - 'A')] =
            keys::characterOfKeyName(line.substr(tab + 1));
        ++found;
    }
    // The map is the layout of the moment it was asked for, and the browser tells no switch
    // between layouts that may follow. It is trusted only where it says the letter keys type
    // another script: on a Latin layout the unknown layout's rule gives the same letters, and
    // it stays right for a player who switches to Russian after the map was read.
    m_layout = found == 26 && keys::layoutOf(typed) == keys::Layout::Other ? keys::Layout::Other
                                                                           : keys::Layout::Unknown;
}

void Form1::redraw() {
    fitText();
    m_middle.redrawTiles();
}

void Form1::fitText() {
    for (const layout::Control &control : layout::kControls) {
        const int pixels = fittedFontPixels(control, 1.0, [&](int size) {
            return jsTextWidth(control.name, control.fitText, size);
        });
        jsSetFontPixels(control.name, pixels);
    }
}

void Form1::showTilePicture(int cell, int picture, const std::string &name) {
    jsShowTilePicture(cell, picture, name.c_str());
}

void Form1::setTileVisible(int cell, bool visible) {
    jsSetTileVisible(cell, visible);
}

void Form1::setClockText(const std::string &text) {
    jsSetClockText(text.c_str());
}

void Form1::setMessageVisible(bool visible) {
    jsSetMessageVisible(visible);
}

void Form1::scheduleTick(int milliseconds) {
    jsScheduleTick(milliseconds);
}

void Form1::beep() {
    jsBeep();
}

} // namespace lemvaro
