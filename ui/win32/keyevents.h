#pragma once

// Describes a key-down for the middle, which decides what it does, from what Windows reports:
// the virtual key and the message's lParam (scan code, extended bit, repeat bit) of a
// WM_KEYDOWN or WM_SYSKEYDOWN, the modifiers held, and the keyboard layout in use.

#include "keys.h"

#include <cstdint>

namespace lemvaro {

// The keyboard layout a key was pressed in, as Windows maps it.
class KeyboardLayout {
  public:
    virtual ~KeyboardLayout() = default;
    // What virtual key `virtualKey` at scan code `scanCode` (0xE0xx for an extended key) types
    // with no modifier held: a letter's lower case, 0 for a key that types nothing (a dead
    // key types nothing by itself).
    virtual char32_t typed(unsigned virtualKey, unsigned scanCode) const = 0;
    virtual unsigned virtualKeyOf(unsigned scanCode) const = 0;
    virtual unsigned scanCodeOf(unsigned virtualKey) const = 0;
};

// The layout of the calling thread's keyboard, read through ToUnicodeEx and MapVirtualKeyEx.
class ThreadKeyboardLayout final : public KeyboardLayout {
  public:
    ThreadKeyboardLayout();
    char32_t typed(unsigned virtualKey, unsigned scanCode) const override;
    unsigned virtualKeyOf(unsigned scanCode) const override;
    unsigned scanCodeOf(unsigned virtualKey) const override;

  private:
    void *m_layout; // the HKL
};

// keys::Modifier bits from the state of Shift, Ctrl, Alt and the Windows keys.
unsigned modifiersHeld();

// The key-down with virtual key `virtualKey` and the message's `lParam`, pressed with
// `modifiers` held (keys::Modifier bits) in `layout`.
keys::KeyEvent describeKey(unsigned virtualKey, std::intptr_t lParam, unsigned modifiers,
                           const KeyboardLayout &layout);

} // namespace lemvaro
