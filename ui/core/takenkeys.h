#pragma once

// What becomes of the rest of a key the game took, decided once for every front end. Plain
// C++, no toolkit.
//
// A key-down the middle took (keys::Decision::consumed) is the game's alone, and so is all
// that follows from it: its release (Firefox clicks a focused button on Space's release even
// when its press was taken, which would start a second game), the characters the system makes
// of it (Windows' WM_CHAR and WM_SYSCHAR: no menu shortcut, no beep), and, where it was taken
// as a system key (Windows' WM_SYSKEYDOWN, with Alt held), Alt's release after it, which would
// otherwise enter the window's menu mode, as for Alt alone, and swallow the next key.
// Alt+Space, the window's menu key, is the system's where it has a menu of its own: taken as a
// system key, it is passed on.

#include "keys.h"

#include <string>
#include <vector>

namespace lemvaro::keys {

class TakenKeys {
  public:
    // A key-down and what the middle decided of it. `key` names the physical key as the front
    // end tells its releases apart (a browser's KeyboardEvent.code, a Windows virtual key);
    // `systemKey`: reported as the system's (Windows' WM_SYSKEYDOWN). True: the key-down is
    // the game's, the platform's own handling of it left out.
    bool keyDown(const std::string &key, const Decision &decision, bool systemKey = false);
    // The characters the system makes of the last key-down are the game's too.
    bool characterSwallowed() const { return m_lastTaken; }
    // A key let go (`alt`: it is Alt). True: the platform's own handling of the release is
    // left out.
    bool keyUp(const std::string &key, bool alt = false);

  private:
    std::vector<std::string> m_held; // keys taken and not let go yet
    bool m_lastTaken = false;        // the last key-down was taken
    bool m_altTaken = false;         // a key taken as a system key since Alt was last let go
};

} // namespace lemvaro::keys
