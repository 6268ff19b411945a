#pragma once

// When the page may make a sound, decided in C++ for the page. Plain C++, no toolkit.
//
// A browser lets a page start sound only after the player has done something on it, and the
// page's audio is made (or woken) in the handler of such an input. Any input counts, so that
// the win is never silent however the game was played: a key, a pointer's press on a tile, a
// click with no pointer behind it (a screen reader's or voice control's activation), a press
// on start, and a press on start kept while the game was still loading, carried out once it
// is ready. A move of the pointer or a release is no input of the player's on its own.

namespace lemvaro::sound {

enum class Input {
    Key,          // a key-down
    PointerDown,  // a pointer's press on a tile
    PointerOther, // a move or a release, or a mouse event derived from a press
    Click,        // a click on a tile, a pointer's or an assistive technology's activation
    Start,        // a press on start
    StartKept,    // a press on start made while the game loaded, carried out now
};

// True: the page wakes its audio now (makes it where it has none, resumes it if suspended).
constexpr bool wakesAudio(Input input) {
    return input != Input::PointerOther;
}

// Whether a sound may play: once any input woke the audio.
class Gate {
  public:
    // The page's input of kind `input`: true when the page is to wake its audio now.
    bool input(Input input) {
        const bool wake = wakesAudio(input);
        m_woken = m_woken || wake;
        return wake;
    }
    bool mayPlay() const { return m_woken; }

  private:
    bool m_woken = false;
};

} // namespace lemvaro::sound
