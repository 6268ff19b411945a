#pragma once

// What a pointer does on a tile, decided once for every front end. A front end describes each
// pointer event on a tile as its platform reports it (PointerEvent); decide() says whether it
// presses the tile. Plain C++, no toolkit.
//
// Any button presses, as does a finger or a pen: the side buttons too, and each button of a
// chord. A double click is two presses: the platform's report of the second press as a
// double click presses like any other. A tile activated with no pointer press before it (a
// screen reader's press action, voice control) is pressed too. What a platform makes of a press
// afterwards (its release, a click, a double click, a context menu, a browser's mouse events after
// its pointer events) presses nothing. Every event on a tile is the game's alone: no focus leaves
// "start", no menu opens, a side button never moves a browser through its history.

namespace lemvaro::pointer {

enum class Button { Left, Middle, Right, Back, Forward, Touch, Pen, Other };

enum class Kind {
    Press,       // a button goes down, a finger or a pen touches
    DoublePress, // a press that the platform reports as the second of a double click
    Release,
    Derived,  // made of a press already told: a click, a double click, a context menu
    Activate, // a click with no pointer press behind it: a screen reader's or voice control's
};

struct PointerEvent {
    Kind kind = Kind::Press;
    Button button = Button::Left;
};

struct Decision {
    bool press = false;    // the tile is pressed
    bool consumed = false; // the platform's own handling of the event is to be left out
};

Decision decide(const PointerEvent &event);

// A screen reader's press on a tile, the one kind every front end maps its platform's
// accessible action onto (Qt's Press action, a browser's click with no pointer behind it).
// Windows' tiles have no action of their own for a screen reader: it clicks them with the
// mouse, which presses as any click does.
inline constexpr PointerEvent kAssistivePress{Kind::Activate, Button::Left};

// The button a browser's MouseEvent.button (0 main, 1 auxiliary, 2 secondary, 3 back, 4
// forward) or a Windows XBUTTON number names, for a mouse.
constexpr Button buttonOfNumber(int number) {
    switch (number) {
    case 0:
        return Button::Left;
    case 1:
        return Button::Middle;
    case 2:
        return Button::Right;
    case 3:
        return Button::Back;
    case 4:
        return Button::Forward;
    default:
        return Button::Other;
    }
}

} // namespace lemvaro::pointer
