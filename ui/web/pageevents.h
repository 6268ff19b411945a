#pragma once

// What the page's events mean to the game, worked out from what the browser reports: a
// keydown and a pointer's event on a tile described for the middle, the keyboard layout from
// the browser's layout map, and the input a page's event is for its sound. Plain C++, tested
// under Node. (Where the panel stands, and at what size, is the middle's: ui/core/panel.h.)

#include "keys.h"
#include "pointer.h"
#include "sound.h"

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

// The page's event of type `type` as an input for its sound (sound::Input): "keydown", a tile's
// "pointerdown" or "click", a press on start ("start"), or one kept while the game loaded
// ("kept-start"); any other is a pointer's move, release or derived event.
sound::Input soundInputOf(std::string_view type);

} // namespace lemvaro::web
