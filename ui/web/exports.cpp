// The page's export table: the functions of the WebAssembly module that the page's script
// (lemvaro.js) calls, one for each event it hands on.

#include "form1.h"
#include "keys.h"

#include <emscripten/emscripten.h>

namespace {

lemvaro::Form1 *form = nullptr; // the page's Form1, made when the page loads; lives as long

lemvaro::Form1 &theForm() {
    if (!form)
        form = new lemvaro::Form1;
    return *form;
}

} // namespace

extern "C" {

// The viewport: its size in CSS pixels, its device pixel ratio, and whether the primary
// pointer is a finger. First called before Form_Load.
EMSCRIPTEN_KEEPALIVE void Form_Resize(double width, double height, double ratio, bool coarse) {
    theForm().Form_Resize(width, height, ratio, coarse);
}

EMSCRIPTEN_KEEPALIVE void Form_Load() {
    theForm().Form_Load();
}

// A pointer's event on tile Index: its type, button, buttons, detail and pointerType. True when
// the page is to prevent its default action.
EMSCRIPTEN_KEEPALIVE bool tile_MouseDown(int Index, const char *type, int button, int buttons,
                                         int detail, const char *pointerType) {
    return form->tile_MouseDown(Index, type, button, buttons, detail, pointerType);
}

EMSCRIPTEN_KEEPALIVE void Command1_Click(double now) {
    form->Command1_Click(now);
}

// A keydown: the event's key and code (UTF-8) and keyCode, its modifier flags (AltGraph from
// its modifier state), repeat and isComposing flags, and the time. True when the page is to
// prevent the key's default action.
EMSCRIPTEN_KEEPALIVE bool Command1_KeyDown(const char *key, const char *code, int keyCode,
                                           bool shift, bool control, bool alt, bool meta,
                                           bool altGraph, bool repeat, bool composing, double now) {
    using namespace lemvaro::keys;
    const unsigned modifiers = (shift ? kShift : 0u) | (control ? kControl : 0u) |
                               (alt ? kAlt : 0u) | (meta ? kMeta : 0u) |
                               (altGraph ? kAltGraph : 0u);
    return form->Command1_KeyDown(key, code, keyCode, modifiers, repeat, composing, now);
}

EMSCRIPTEN_KEEPALIVE void Timer1_Timer(double now) {
    form->Timer1_Timer(now);
}

// The browser's keyboard layout map, as lines of "code<TAB>key" (UTF-8).
EMSCRIPTEN_KEEPALIVE void keyboardLayout(const char *entries) {
    form->setKeyboardLayout(entries);
}

// What the browser says about contrast: prefers-contrast: more, forced colours, and the
// system's colours (0xRRGGBB: Canvas, CanvasText, ButtonFace, ButtonText, Highlight).
EMSCRIPTEN_KEEPALIVE void contrastChanged(bool more, bool forced, unsigned window,
                                          unsigned windowText, unsigned buttonFace,
                                          unsigned buttonText, unsigned highlight) {
    const auto opaque = [](unsigned colour) { return 0xff000000u | (colour & 0xffffffu); };
    form->setContrast(more, forced,
                      {opaque(window), opaque(windowText), opaque(buttonFace), opaque(buttonText),
                       opaque(highlight)});
}

// A face arrived or went.
EMSCRIPTEN_KEEPALIVE void fontsChanged() {
    form->fontsChanged();
}

// True while a game is running: leaving the page would lose it.
EMSCRIPTEN_KEEPALIVE bool gameRunning() {
    return form && form->gameRunning();
}

} // extern "C"
