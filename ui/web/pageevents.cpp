#include "pageevents.h"

#include "layout.h"

#include <algorithm>
#include <array>

namespace lemvaro::web {

namespace {

// Calls each(code, key) for every "code<TAB>key" line of the browser's layout map; a line
// without a tab is no entry.
template <typename Each> void forEachEntry(std::string_view entries, Each each) {
    while (!entries.empty()) {
        const std::size_t end = entries.find('\n');
        const std::string_view line = entries.substr(0, end);
        entries = end == std::string_view::npos ? std::string_view() : entries.substr(end + 1);
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            each(line.substr(0, tab), line.substr(tab + 1));
    }
}

} // namespace

KeyboardMap::KeyboardMap(std::string_view entries) : m_layout(layoutOfMap(entries)) {
    forEachEntry(entries, [this](std::string_view code, std::string_view key) {
        if (const char32_t c = keys::characterOfKeyName(key))
            m_keys.emplace_back(std::string(code), c);
    });
}

char32_t KeyboardMap::typed(std::string_view code) const {
    for (const auto &[name, c] : m_keys) {
        if (name == code)
            return c;
    }
    return 0;
}

keys::KeyEvent keyEventOf(std::string_view key, std::string_view code, int keyCode,
                          unsigned modifiers, bool repeat, bool composing, const KeyboardMap &map) {
    // Browsers give the keys an input method takes the key code 229, some without isComposing.
    constexpr int kComposingKeyCode = 229;
    keys::KeyEvent event;
    event.usLetter = keys::usLetterOfCode(code);
    event.layout = map.layout();
    event.modifiers = modifiers;
    event.repeat = repeat;
    event.composing = composing || keyCode == kComposingKeyCode;
    // The browser's `key` is what the key types with the modifiers at hand; Shift makes no
    // difference to a letter's meaning, and changes no other key the game uses.
    const char32_t reported = keys::characterOfKeyName(key);
    event.character = reported;
    if (!(modifiers & (keys::kAlt | keys::kAltGraph)))
        return event;
    if (const char32_t typed = map.typed(code)) {
        event.character = typed;
    } else if (keys::latinLetter(reported) == keys::kNoLetter &&
               !keys::isOtherScriptLetter(reported) && event.usLetter != keys::kNoLetter) {
        event.character = static_cast<char32_t>(event.usLetter - 'A' + 'a');
    }
    return event;
}

pointer::PointerEvent pointerEventOf(std::string_view type, int button, int buttons, int detail,
                                     std::string_view pointerType) {
    using pointer::Kind;
    pointer::PointerEvent event;
    event.button = pointer::buttonOfNumber(button);
    if (pointerType == "touch")
        event.button = pointer::Button::Touch;
    else if (pointerType == "pen")
        event.button = pointer::Button::Pen;
    if (type == "pointerdown") {
        event.kind = Kind::Press;
    } else if (type == "pointermove") {
        // A button pressed or let go while another is held: MouseEvent.buttons has a bit per
        // button, 1 main, 2 secondary, 4 auxiliary, 8 back, 16 forward.
        constexpr int kBit[] = {1, 4, 2, 8, 16};
        const int bit = button >= 0 && button < 5 ? kBit[button] : 0;
        event.kind = (buttons & bit) ? Kind::Press : Kind::Release;
    } else if (type == "pointerup") {
        event.kind = Kind::Release;
    } else if (type == "click" && detail == 0) {
        // A click that no pointer made (its count of presses is 0): the tile's activation
        // by a screen reader or voice control, which sends no pointer events before it.
        event.kind = Kind::Activate;
    } else {
        event.kind = Kind::Derived;
    }
    return event;
}

keys::Layout layoutOfMap(std::string_view entries) {
    std::array<char32_t, 26> typed{};
    std::array<bool, 26> seen{};
    forEachEntry(entries, [&](std::string_view code, std::string_view key) {
        const int letter = keys::usLetterOfCode(code);
        if (letter == keys::kNoLetter)
            return;
        const auto i = static_cast<std::size_t>(letter - 'A');
        typed[i] = keys::characterOfKeyName(key);
        seen[i] = true;
    });
    const bool whole = std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
    return whole && keys::layoutOf(typed) == keys::Layout::Other ? keys::Layout::Other
                                                                 : keys::Layout::Unknown;
}

sound::Input soundInputOf(std::string_view type) {
    using sound::Input;
    if (type == "keydown")
        return Input::Key;
    if (type == "pointerdown")
        return Input::PointerDown;
    if (type == "click")
        return Input::Click;
    if (type == "start")
        return Input::Start;
    if (type == "kept-start")
        return Input::StartKept;
    return Input::PointerOther;
}

} // namespace lemvaro::web
