// The page's entry points, called by the JS front end (lemvaro.js): the event handlers of
// Form1 and the tile pictures as RGBA bytes for a canvas.

#include "form1.h"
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
    if (Index >= 0 && Index < lemvaro::kCellCount)
        form->tile_MouseDown(Index);
}

EMSCRIPTEN_KEEPALIVE void Command1_Click() {
    form->Command1_Click();
}

EMSCRIPTEN_KEEPALIVE void Command1_KeyDown(int KeyCode) {
    form->Command1_KeyDown(KeyCode);
}

EMSCRIPTEN_KEEPALIVE void Timer1_Timer() {
    form->Timer1_Timer();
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
