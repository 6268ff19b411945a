/*
 * Turns Windows' High Contrast setting into a look::Request. systemContrast reads the setting's
 * flags and five system colours, then hands them to contrastRequest. contrastRequest asks for more
 * contrast and imposes those colours only while HCF_HIGHCONTRASTON is set; otherwise it returns a
 * default request.
 */
#include "contrast.h"

namespace lemvaro {

namespace {

// 0x00BBGGRR to 0xFFRRGGBB.
std::uint32_t fromColorRef(COLORREF c) {
    return rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

look::Request contrastRequest(DWORD highContrastFlags, const SysColours &colours) {
    look::Request request;
    if (!(highContrastFlags & HCF_HIGHCONTRASTON))
        return request;
    request.moreContrast = true;
    request.imposed =
        look::SystemColours{fromColorRef(colours.window), fromColorRef(colours.windowText),
                            fromColorRef(colours.buttonFace), fromColorRef(colours.buttonText),
                            fromColorRef(colours.highlight)};
    return request;
}

look::Request systemContrast() {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    // A failed query counts as flags 0, so High Contrast reads as off and the request stays
    // default.
    const DWORD flags = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0)
                            ? setting.dwFlags
                            : 0;
    return contrastRequest(flags, {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT),
                                   GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT),
                                   GetSysColor(COLOR_HIGHLIGHT)});
}

} // namespace lemvaro
