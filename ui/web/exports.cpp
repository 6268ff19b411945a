// The page's export table: the functions of the WebAssembly module that the page's script
// (page.js) calls, one for each event it hands on. The page's game is made by the first of
// them the script calls as the game opens, viewportChanged (openPage makes it too); a call of
// any other before then finds no game and does nothing (a key or a press is not taken, and a
// game not running), never a game that is not there.

#include "keys.h"
#include "page.h"

#include <emscripten/emscripten.h>

namespace {

lemvaro::Page *page = nullptr; // the page's game, made when the page loads; lives as long

// The page's game, made now where it is not yet.
lemvaro::Page &madePage() {
    if (!page)
        page = new lemvaro::Page;
    return *page;
}

// `act` on the page's game where it is made; else nothing.
template <typename Act> void onPage(Act act) {
    if (page)
        act(*page);
}

// What `ask` answers of the page's game where it is made; else false.
template <typename Ask> bool askPage(Ask ask) {
    return page && ask(*page);
}

} // namespace

extern "C" {

// The viewport: its size in CSS pixels, its device pixel ratio, and whether the primary
// pointer is a finger. First called before openPage.
EMSCRIPTEN_KEEPALIVE void viewportChanged(double width, double height, double ratio, bool coarse) {
    madePage().viewportChanged(width, height, ratio, coarse);
}

EMSCRIPTEN_KEEPALIVE void openPage() {
    madePage().open();
}

// A pointer's event on tile `cell`: its type, button, buttons, detail and pointerType. True when
// the page is to prevent its default action.
EMSCRIPTEN_KEEPALIVE bool pointerDown(int cell, const char *type, int button, int buttons,
                                      int detail, const char *pointerType) {
    return askPage([&](lemvaro::Page &p) {
        return p.pointerDown(cell, type, button, buttons, detail, pointerType);
    });
}

EMSCRIPTEN_KEEPALIVE void startGame(double now) {
    onPage([&](lemvaro::Page &p) { p.start(now); });
}

// A keydown: the event's key and code (UTF-8) and keyCode, its modifier flags (AltGraph from
// its modifier state), repeat and isComposing flags, and the time. True when the page is to
// prevent the key's default action.
EMSCRIPTEN_KEEPALIVE bool keyDown(const char *key, const char *code, int keyCode, bool shift,
                                  bool control, bool alt, bool meta, bool altGraph, bool repeat,
                                  bool composing, double now) {
    using namespace lemvaro::keys;
    const unsigned modifiers = (shift ? kShift : 0u) | (control ? kControl : 0u) |
                               (alt ? kAlt : 0u) | (meta ? kMeta : 0u) |
                               (altGraph ? kAltGraph : 0u);
    return askPage([&](lemvaro::Page &p) {
        return p.keyDown(key, code, keyCode, modifiers, repeat, composing, now);
    });
}

EMSCRIPTEN_KEEPALIVE void tick(double now) {
    onPage([&](lemvaro::Page &p) { p.tick(now); });
}

// The browser's keyboard layout map, as lines of "code<TAB>key" (UTF-8).
EMSCRIPTEN_KEEPALIVE void keyboardLayout(const char *entries) {
    onPage([&](lemvaro::Page &p) { p.setKeyboardLayout(entries); });
}

// What the browser says about contrast: prefers-contrast: more, forced colours, and the
// system's colours while they are forced (0xRRGGBB: Canvas, CanvasText, ButtonFace,
// ButtonText, Highlight; 0 otherwise, as they are not used then).
EMSCRIPTEN_KEEPALIVE void contrastChanged(bool more, bool forced, unsigned window,
                                          unsigned windowText, unsigned buttonFace,
                                          unsigned buttonText, unsigned highlight) {
    const auto opaque = [](unsigned colour) { return 0xff000000u | (colour & 0xffffffu); };
    onPage([&](lemvaro::Page &p) {
        p.setContrast(more, forced,
                      {opaque(window), opaque(windowText), opaque(buttonFace), opaque(buttonText),
                       opaque(highlight)});
    });
}

// A face arrived or went.
EMSCRIPTEN_KEEPALIVE void fontsChanged() {
    onPage([](lemvaro::Page &p) { p.fontsChanged(); });
}

// True while a game is running: leaving the page would lose it.
EMSCRIPTEN_KEEPALIVE bool gameRunning() {
    return askPage([](lemvaro::Page &p) { return p.gameRunning(); });
}

// The page's decisions, asked for by its script, which carries them out.

// A keyup of the key `code` (KeyboardEvent.code). True: the page prevents its default action,
// the key's press having been the game's.
EMSCRIPTEN_KEEPALIVE bool keyUp(const char *code) {
    return askPage([&](lemvaro::Page &p) { return p.keyUp(code); });
}

// Leaving or reloading the page: true when it asks first (beforeunload's prompt).
EMSCRIPTEN_KEEPALIVE bool leavingAsksFirst() {
    return askPage([](lemvaro::Page &p) { return p.leavingAsksFirst(); });
}

// An input on the page, by its event's type ("keydown", "pointerdown", "click", "start",
// "kept-start", or another pointer event's). True: the page wakes its audio now. Before the
// game is made the rule answers alone.
EMSCRIPTEN_KEEPALIVE bool inputHappened(const char *type) {
    return page ? page->inputHappened(type)
                : lemvaro::sound::wakesAudio(lemvaro::web::soundInputOf(type));
}

// "start" lost the focus; `pageFocused`: document.hasFocus(), `onStart`: start is the active
// element again. True: the page gives start the focus.
EMSCRIPTEN_KEEPALIVE bool focusGoesToStart(bool pageFocused, bool onStart) {
    return lemvaro::Page::focusGoesToStart(pageFocused, onStart);
}

// A mousedown anywhere on the page; `onStart`: on start. True: it may move the focus; else the
// page prevents its default action.
EMSCRIPTEN_KEEPALIVE bool pressMovesFocus(bool onStart) {
    return lemvaro::Page::pressMovesFocus(onStart);
}

} // extern "C"
