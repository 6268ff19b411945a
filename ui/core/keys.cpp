#include "keys.h"

namespace lemvaro::keys {

namespace {

struct Range {
    char32_t first, last;
};

// Letters only: the blocks' punctuation, tone marks and digits are left out.
constexpr Range kOtherScriptLetters[] = {
    {0x0386, 0x0386}, {0x0388, 0x03FF}, // Greek
    {0x0400, 0x0481}, {0x048A, 0x052F}, // Cyrillic
    {0x0531, 0x0556}, {0x0561, 0x0587}, // Armenian
    {0x05D0, 0x05EA},                   // Hebrew
    {0x0620, 0x064A}, {0x066E, 0x06D3}, // Arabic
    {0x0904, 0x0939},                   // Devanagari
    {0x0E01, 0x0E30},                   // Thai
    {0x10A0, 0x10FF},                   // Georgian
    {0x1F00, 0x1FFF},                   // Greek with accents
    {0x3041, 0x3096}, {0x30A1, 0x30FA}, // Hiragana, Katakana
    {0x3131, 0x318E}, {0xAC00, 0xD7A3}, // Hangul
};

} // namespace

bool isOtherScriptLetter(char32_t c) {
    for (const Range &r : kOtherScriptLetters) {
        if (c >= r.first && c <= r.last)
            return true;
    }
    return false;
}

Layout layoutOf(const std::array<char32_t, 26> &charactersOnUsLetterKeys) {
    int latin = 0;
    for (char32_t c : charactersOnUsLetterKeys) {
        if (latinLetter(c) != kNoLetter)
            ++latin;
    }
    return 2 * latin > static_cast<int>(charactersOnUsLetterKeys.size()) ? Layout::Latin
                                                                         : Layout::Other;
}

int letterOf(const KeyEvent &key) {
    if (const int letter = latinLetter(key.character); letter != kNoLetter)
        return letter;
    switch (key.layout) {
    case Layout::Latin:
        return kNoLetter; // AZERTY's comma stays a comma though a US keyboard has M there
    case Layout::Other:
        return key.usLetter;
    case Layout::Unknown:
        return isOtherScriptLetter(key.character) ? key.usLetter : kNoLetter;
    }
    return kNoLetter;
}

Decision decide(const KeyEvent &key) {
    Decision d;
    if (key.composing)
        return d;
    const unsigned m = key.modifiers;
    const bool shortcut = (m & kMeta) || ((m & kControl) && !(m & kAlt));
    if (const int letter = letterOf(key); letter != kNoLetter) {
        d.action = Decision::Action::PressLetter;
        d.letter = static_cast<char>(letter);
        // Alt with a letter must not open a menu; Ctrl and Meta keep their shortcuts.
        d.consumed = !shortcut;
        return d;
    }
    if (key.character == U' ' || key.character == kReturn) {
        // No click of the focused button, not on a held key's repeats, not with Alt: the game
        // alone decides when these keys start one.
        d.consumed = true;
        if (key.character == U' ' && (m & kAlt))
            d.windowMenu = true;
        else if (!key.repeat && (m & ~kShift) == 0)
            d.action = Decision::Action::Start;
        return d;
    }
    if (key.character == kTab && !(m & (kControl | kMeta | kAlt)))
        d.consumed = true; // "start" is the only control that takes the keyboard
    return d;
}

int usLetterOfCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return code[3];
    return kNoLetter;
}

char32_t characterOfKeyName(std::string_view key) {
    if (key == "Enter")
        return kReturn;
    if (key == "Tab")
        return kTab;
    // One UTF-8 character, or it is a name.
    if (key.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(key[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (key.size() != length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return c;
}

} // namespace lemvaro::keys
