#pragma once

// What the page's events mean to the game, worked out from what the browser reports: a
// keydown and a pointer's event on a tile described for the middle, the keyboard layout from
// the browser's layout map, and where the panel stands in the viewport at what size. Plain
// C++, tested under Node.

#include "keys.h"
#include "pointer.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lemvaro::web {

// The browser's keyboard layout map (navigator.keyboard.getLayoutMap()): what each key types
// with no modifier, by its code. Empty where the browser has none.
class KeyboardMap {
  public:
    KeyboardMap() = default;
    // From lines of "code<TAB>key" (UTF-8).
    explicit KeyboardMap(std::string_view entries);
    // What the key of `code` types with no modifier; 0 where the map does not say.
    char32_t typed(std::string_view code) const;
    keys::Layout layout() const { return m_layout; }

  private:
    std::vector<std::pair<std::string, char32_t>> m_keys;
    keys::Layout m_layout = keys::Layout::Unknown;
};

// A keydown as the middle takes it: `key`, `code` and `keyCode` are the KeyboardEvent's own
// (UTF-8 strings), `modifiers` keys::Modifier bits (AltGraph as the event's modifier state
// tells it), `composing` its isComposing. The character the key types with no modifier is the
// `key` the browser reports where no Alt or AltGr chooses another level; with them, the layout
// map's, else `key` where it is a letter, else the US letter of the key's place (Option+R's
// "®" on a Mac: R). An input method's keys (isComposing, or the key code 229 that browsers
// give them) are marked as the composition's.
keys::KeyEvent keyEventOf(std::string_view key, std::string_view code, int keyCode,
                          unsigned modifiers, bool repeat, bool composing, const KeyboardMap &map);

// A pointer's event on a tile as the middle takes it, from the event's type ("pointerdown",
// "pointerup", a chord's "pointermove", or the mouse and click events that follow: "mousedown",
// "mouseup", "click", "auxclick", "dblclick", "contextmenu"), its button and buttons, its detail
// (UIEvent.detail: the count of presses a click or a press is, 0 for a click no pointer made)
// and its pointerType ("mouse", "touch", "pen").
pointer::PointerEvent pointerEventOf(std::string_view type, int button, int buttons, int detail,
                                     std::string_view pointerType);

// The layout from the browser's layout map, as lines of "code<TAB>key": Other where it says
// the letter keys type another script, else Unknown. (The map is the layout of the moment it
// was asked for, and the browser tells no switch between layouts that may follow; on a Latin
// layout the unknown layout's rule gives the same letters, and it stays right for a player
// who switches to Russian after the map was read.)
keys::Layout layoutOfMap(std::string_view entries);

// The panel in a viewport: its top left corner in CSS pixels, its scale (CSS pixels per
// layout pixel), and the device pixel ratio its pictures are drawn for.
struct Panel {
    double left = 0;
    double top = 0;
    double scale = 1;
    double pictureRatio = 1;
    int pitch = 36; // a tile's side in device pixels: pictureRatio * 36
    // The board's top left corner inside the panel in CSS pixels, on whole device pixels, so
    // that every tile's pixels are the screen's.
    double boardLeft = 36;
    double boardTop = 30;
};

// Where the panel stands in a viewport of `width` x `height` CSS pixels at device pixel
// ratio `ratio`. With a mouse it keeps the window's size. On a touch screen (`coarse`: the
// primary pointer is a finger) it grows or shrinks to fill the viewport's width or height,
// whichever it meets first, up to twice its size, so that a finger can press a tile. Its
// tiles stand on whole device pixels: the scale is rounded down to the next whole number of
// device pixels per tile. Centred by the window's rule (ui/core/windowplace.h) on whole CSS
// pixels; where it does not fit, its top left corner stays in view and the page scrolls to
// the rest.
Panel panelIn(double width, double height, double ratio, bool coarse);

// The same place as panelIn's with a mouse, written in CSS for the page's style sheet: where
// the panel stands in the page's first frame, before the game places it (the viewport's size
// is known only to the browser then). A browser without CSS's round() takes the exact centre.
std::string panelPlaceCss();

inline constexpr double kLargestTouchScale = 2;

} // namespace lemvaro::web
