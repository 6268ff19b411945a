#pragma once

// What Windows says about contrast: its High Contrast setting (SPI_GETHIGHCONTRAST) and, while
// it is on, the system's colours, which every program is to paint in.

#include "look.h"

#include <windows.h>

namespace lemvaro {

// The system's colours of a High Contrast theme, as GetSysColor gives them.
struct SysColours {
    COLORREF window, windowText, buttonFace, buttonText, highlight;
};

// The request for the middle from the setting's flags (HIGHCONTRASTW::dwFlags) and the
// system's colours: High Contrast on imposes them.
look::Request contrastRequest(DWORD highContrastFlags, const SysColours &colours);

// The setting and the colours as the system has them now.
look::Request systemContrast();

} // namespace lemvaro
