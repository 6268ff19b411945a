#pragma once

// Describes a mouse message on a tile for the middle, which decides whether it presses it,
// from what Windows reports.

#include "pointer.h"

#include <cstdint>

namespace lemvaro {

// The mouse message `message` (WM_LBUTTONDOWN .. WM_XBUTTONDBLCLK) with its wParam, and the
// message's extra information (GetMessageExtraInfo), which tells a finger's or a pen's press
// that Windows passes on as the mouse's. Kind::Derived for any other message.
pointer::PointerEvent describePointer(unsigned message, std::uintptr_t wParam,
                                      std::intptr_t extraInfo);

} // namespace lemvaro
