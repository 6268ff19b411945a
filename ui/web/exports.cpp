// The page's export table: the functions of the WebAssembly module that the page's script
// (lemvaro.js) calls, one for each event it hands on, plus the tile pictures as RGBA bytes
// for a canvas.

#include "form1.h"
#include "keys.h"
#include "pictures.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

namespace {

lemvaro::Form1 *form = nullptr; // the page's Form1, made when the page loads; lives as long

std::vector<std::uint8_t> rgba; // the last picture asked for, in a canvas's byte order
int side = 0;                   // its width and height in device pixels

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void Form_Load() {
    form = new lemvaro::Form1;
    form->Form_Load();
}

EMSCRIPTEN_KEEPALIVE void tile_MouseDown(int Index) {
    form->tile_MouseDown(Index);
}

EMSCRIPTEN_KEEPALIVE void Command1_Click(double now) {
    form->Command1_Click(now);
}

// A keydown: the event's key and code (UTF-8), its modifier flags and repeat flag, and the
// time. Returns 1 when the page is to prevent the key's default action.
EMSCRIPTEN_KEEPALIVE int Command1_KeyDown(const char *key, const char *code, int shift, int control,
                                          int alt, int meta, int repeat, double now) {
    using namespace lemvaro::keys;
    const unsigned modifiers =
        (shift ? kShift : 0u) | (control ? kControl : 0u) | (alt ? kAlt : 0u) | (meta ? kMeta : 0u);
    return form->Command1_KeyDown(key, code, modifiers, repeat != 0, now) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void Timer1_Timer(double now) {
    form->Timer1_Timer(now);
}

// The browser's keyboard layout map, as lines of "code<TAB>key" (UTF-8).
EMSCRIPTEN_KEEPALIVE void keyboardLayout(const char *entries) {
    form->setKeyboardLayout(entries);
}

// The page drew its pictures anew, or its fonts changed.
EMSCRIPTEN_KEEPALIVE void redraw() {
    form->redraw();
}

// 1 while a game is running: leaving the page would lose it.
EMSCRIPTEN_KEEPALIVE int gameRunning() {
    return form && form->gameRunning() ? 1 : 0;
}

// Picture v drawn for a device pixel ratio: the address of its RGBA bytes, top row first;
// pictureSide() tells its width and height.
EMSCRIPTEN_KEEPALIVE const std::uint8_t *picture(int v, double ratio) {
    const lemvaro::Image image = lemvaro::tilePicture(v, ratio);
    side = image.width;
    rgba.resize(image.pixels.size() * 4);
    std::uint8_t *out = rgba.data();
    for (const std::uint32_t p : image.pixels) {
        *out++ = static_cast<std::uint8_t>(p >> 16);
        *out++ = static_cast<std::uint8_t>(p >> 8);
        *out++ = static_cast<std::uint8_t>(p);
        *out++ = static_cast<std::uint8_t>(p >> 24);
    }
    return rgba.data();
}

EMSCRIPTEN_KEEPALIVE int pictureSide() {
    return side;
}

} // extern "C"
