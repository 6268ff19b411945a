#pragma once

// Which control keeps the keyboard focus, decided once for every front end. Plain C++, no
// toolkit.
//
// "start" is the window's only control that takes the keyboard, and it keeps it: the focus
// goes to it as the window opens, no press elsewhere in the window takes it, and it comes back
// to start whenever it lands anywhere else in the window (a tile, a label, the window or the page
// itself, which Windows focuses as it activates the window). Where the focus has left the window
// altogether (another window, a browser's address bar) it is left alone: the system gives it back
// to start on return.

namespace lemvaro::focus {

// Where the keyboard focus is, as the front end finds it.
enum class Holder {
    None,        // nowhere yet: the window is being made, or the page's load has just settled
    Start,       // the start button
    OtherInside, // another part of the window or page: a tile, a label, the panel
    Window,      // the window or the page itself, no control of it
    Outside,     // another window, the browser's own controls: the window is not the active one
};

// True: the front end gives the focus to start now.
constexpr bool giveToStart(Holder holder) {
    return holder == Holder::None || holder == Holder::OtherInside || holder == Holder::Window;
}

// A press on a part of the window, `target` (Start, OtherInside or Window): true when it may
// move the focus there. Only start takes it; a press on a tile, a label or the panel leaves it
// where it is. (Qt's labels and tiles take no focus, nor do Windows' static controls and the
// tiles' own class: their toolkits already keep to this; the page asks.)
constexpr bool pressMovesFocus(Holder target) {
    return target == Holder::Start;
}

} // namespace lemvaro::focus
