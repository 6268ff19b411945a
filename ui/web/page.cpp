#include "page.h"

#include "css.h"
#include "layout.h"
#include "leaving.h"
#include "pictures.h"
#include "textfit.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

namespace {

// The page's side of the screen calls: the page's script (page.js) gives the module a `view`
// object. Places on the board's canvas are device pixels; every other place and size is CSS pixels.
// The board's canvas has `boardWidth` x `boardHeight` pixels, each a device pixel at `ratio`.
EM_JS(void, jsPlacePanel,
      (double left, double top, double scale, double boardLeft, double boardTop, int boardWidth,
       int boardHeight, double ratio),
      {
          Module.view.placePanel(left, top, scale, boardLeft, boardTop, boardWidth, boardHeight,
                                 ratio);
      });
EM_JS(void, jsSetPicture, (int picture, const void *rgba, int side),
      { Module.view.setPicture(picture, rgba, side); });
EM_JS(void, jsShowTilePicture, (int cell, int picture, int x, int y, const char *name),
      { Module.view.showTilePicture(cell, picture, x, y, UTF8ToString(name)); });
EM_JS(void, jsSetTileVisible, (int cell, int visible, int x, int y, int side),
      { Module.view.setTileVisible(cell, !!visible, x, y, side); });
EM_JS(void, jsSetClockText, (const char *text), { Module.view.setClockText(UTF8ToString(text)); });
EM_JS(void, jsSetMessageText, (const char *text),
      { Module.view.setMessageText(UTF8ToString(text)); });
EM_JS(void, jsScheduleTick, (int milliseconds), { Module.view.scheduleTick(milliseconds); });
EM_JS(void, jsBeep, (), { Module.view.beep(); });
// The look's colours as CSS colours; `standard`: the page's own style sheet's.
EM_JS(void, jsSetLook,
      (int standard, const char *window, const char *clock, const char *message, const char *credit,
       const char *button, const char *buttonText),
      {
          Module.view.setLook(!!standard, UTF8ToString(window), UTF8ToString(clock),
                              UTF8ToString(message), UTF8ToString(credit), UTF8ToString(button),
                              UTF8ToString(buttonText));
      });
// The width in CSS pixels of `text` in the CSS font `font`.
EM_JS(double, jsTextWidth, (const char *font, const char *text),
      { return Module.view.textWidth(UTF8ToString(font), UTF8ToString(text)); });
EM_JS(void, jsSetFontPixels, (const char *id, int pixels),
      { Module.view.setFontPixels(UTF8ToString(id), pixels); });

} // namespace

namespace lemvaro {

namespace {

std::string cssColour(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xffffff));
    return text;
}

} // namespace

Page::Page() : m_middle(*this) {
    m_visible.fill(true);
}

void Page::open() {
    // The page stands the controls where the layout puts them, and viewportChanged has placed the
    // panel; what is left is the fonts, the game and the pictures.
    m_loaded = true;
    fitText();
    m_middle.open();
}

void Page::viewportChanged(double width, double height, double ratio, bool coarse) {
    const web::Panel panel = web::panelIn(width, height, ratio, coarse);
    const bool rescaled = panel.scale != m_panel.scale;
    m_panel = panel;
    jsPlacePanel(panel.left, panel.top, panel.scale, panel.boardLeft, panel.boardTop,
                 panel.pitch * kColumns, panel.pitch * kRows,
                 ratio); // which clears the board
    if (panel.pictureRatio != m_picturesDrawnFor)
        drawPictures();
    if (!m_loaded)
        return;
    if (rescaled)
        fitText();
    m_middle.redrawTiles();
}

void Page::drawPictures() {
    for (int v = 0; v < kCellCount; ++v) {
        const Image image = tilePicture(v, m_panel.pictureRatio, m_middle.colours().tiles);
        m_rgba.resize(image.pixels.size() * 4);
        std::uint8_t *out = m_rgba.data();
        for (const std::uint32_t p : image.pixels) {
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
            *out++ = static_cast<std::uint8_t>(p >> 24);
        }
        jsSetPicture(v, m_rgba.data(), image.width);
    }
    m_picturesDrawnFor = m_panel.pictureRatio;
}

bool Page::pointerDown(int cell, std::string_view type, int button, int buttons, int detail,
                       std::string_view pointerType) {
    m_sound.input(web::soundInputOf(type));
    return m_middle.pointerDown(cell,
                                web::pointerEventOf(type, button, buttons, detail, pointerType));
}

void Page::start(double now) {
    m_sound.input(sound::Input::Start);
    m_middle.start(now);
}

bool Page::keyDown(std::string_view key, std::string_view code, int keyCode, unsigned modifiers,
                   bool repeat, bool composing, double now) {
    m_sound.input(sound::Input::Key);
    const keys::Decision decision = m_middle.keyDown(
        web::keyEventOf(key, code, keyCode, modifiers, repeat, composing, m_keyboard), now);
    return m_taken.keyDown(std::string(code), decision);
}

bool Page::leavingAsksFirst() const {
    return lemvaro::leavingAsksFirst(m_middle);
}

bool Page::focusGoesToStart(bool pageFocused, bool onStart) {
    using focus::Holder;
    return focus::giveToStart(!pageFocused ? Holder::Outside
                              : onStart    ? Holder::Start
                                           : Holder::OtherInside);
}

void Page::tick(double now) {
    m_middle.tick(now);
}

void Page::fitText() {
    for (const layout::Control &control : layout::kControls) {
        const int pixels = fittedFontPixels(control, m_panel.scale, [&](int size) {
            return jsTextWidth(web::cssFont(control, size).c_str(), control.fitText);
        });
        jsSetFontPixels(control.name, pixels);
    }
}

void Page::drawTile(int cell) {
    const int column = columnOf(cell), row = rowOf(cell);
    const int x = column * m_panel.pitch, y = row * m_panel.pitch;
    const int picture = m_picture[static_cast<std::size_t>(cell)];
    jsShowTilePicture(cell, picture, x, y, Middle::tileName(picture).c_str());
}

void Page::showTilePicture(int cell, int picture, const std::string &) {
    m_picture[static_cast<std::size_t>(cell)] = picture;
    drawTile(cell);
}

void Page::setTileVisible(int cell, bool visible) {
    m_visible[static_cast<std::size_t>(cell)] = visible;
    const int column = columnOf(cell), row = rowOf(cell);
    // A hidden tile's place on the board shows the panel; shown again, its picture.
    jsSetTileVisible(cell, visible, column * m_panel.pitch, row * m_panel.pitch, m_panel.pitch);
    if (visible)
        drawTile(cell);
}

void Page::setClockText(const std::string &text) {
    jsSetClockText(text.c_str());
}

void Page::setMessageVisible(bool visible) {
    // The message is a live region from the start: shown, it takes its text, which a screen
    // reader then says; hidden, it is empty.
    jsSetMessageText(visible ? layout::kMessage.text : "");
}

void Page::scheduleTick(int milliseconds) {
    jsScheduleTick(milliseconds);
}

void Page::beep() {
    // The page's script makes the tone, once an input has woken its audio.
    if (m_sound.mayPlay())
        jsBeep();
}

void Page::setContrast(bool more, bool forced, const look::SystemColours &system) {
    look::Request request{more, {}};
    if (forced)
        request.imposed = system;
    m_middle.setContrast(request);
}

void Page::setLook(const look::Colours &colours) {
    jsSetLook(colours.kind == look::Kind::Standard, cssColour(colours.window).c_str(),
              cssColour(colours.clock).c_str(), cssColour(colours.message).c_str(),
              cssColour(colours.credit).c_str(), cssColour(colours.button).c_str(),
              cssColour(colours.buttonText).c_str());
    if (m_picturesDrawnFor != 0)
        drawPictures(); // the middle shows every tile again with them
}

} // namespace lemvaro
