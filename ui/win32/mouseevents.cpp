/*
 * Turns a Windows mouse message and its extra information into a pointer event, with no state
 * kept. It makes two passes over the message: the first picks the kind, the second picks the
 * button. A pen or touch signature can then override the button.
 */
#include "mouseevents.h"

#include <windows.h>

namespace lemvaro {

pointer::PointerEvent describePointer(unsigned message, std::uintptr_t wParam,
                                      std::intptr_t extraInfo) {
    using pointer::Button;
    using pointer::Kind;
    pointer::PointerEvent event;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_XBUTTONDOWN:
        event.kind = Kind::Press;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
        event.kind = Kind::DoublePress;
        break;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
    case WM_XBUTTONUP:
        event.kind = Kind::Release;
        break;
    default:
        event.kind = Kind::Derived;
        break;
    }
    // Messages with no button of their own, Derived ones included, fall to Left.
    switch (message) {
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        event.button = Button::Middle;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        event.button = Button::Right;
        break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
        // Only X-button messages say in wParam which button; XBUTTON1 is Back, any other is
        // Forward.
        event.button = GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? Button::Back : Button::Forward;
        break;
    default:
        event.button = Button::Left;
        break;
    }
    // Windows marks the mouse messages it makes of a pen or a finger with a signature in their
    // extra information, the finger's with bit 7 set.
    constexpr std::uintptr_t kSignatureMask = 0xFFFFFF00, kPenOrTouch = 0xFF515700;
    // The low byte is masked off before comparing, so 0xFF515780 matches and, with bit 7 set,
    // gives Touch, while 0xFF515701 gives Pen.
    if ((static_cast<std::uintptr_t>(extraInfo) & kSignatureMask) == kPenOrTouch)
        event.button = (extraInfo & 0x80) ? Button::Touch : Button::Pen;
    return event;
}

} // namespace lemvaro
