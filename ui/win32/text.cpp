/*
 * Turns the layout's UTF-8 text and face list into GDI fonts. gothicFace picks a face once, trying
 * each layout face through font enumeration and falling back to the system message font. makeFont
 * builds a font in that face, and fittedPixels hands fittedFontPixels a measure built on makeFont
 * and textWidth.
 */
#include "text.h"

#include "textfit.h"

#include <algorithm>

namespace lemvaro {

std::wstring widen(const char *utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    // n counts the terminating null, so the string holds n - 1 characters; n of 0 (failure) leaves
    // it empty, and n of 1 (empty input) skips the second call.
    std::wstring text(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), n);
    return text;
}

namespace {

int CALLBACK noteFace(const LOGFONTW *font, const TEXTMETRICW *, DWORD, LPARAM found) {
    auto *face = reinterpret_cast<Face *>(found);
    face->name = font->lfFaceName;
    // Enumeration goes on through every match, so the last one's name stays, while shiftJis stays
    // true once any match is Shift-JIS.
    if (font->lfCharSet == SHIFTJIS_CHARSET)
        face->shiftJis = true;
    return 1;
}

Face findGothicFace() {
    HDC screen = GetDC(nullptr);
    Face found;
    for (const char *face : layout::kGothicFaces) {
        const std::wstring name = widen(face);
        LOGFONTW want{};
        want.lfCharSet = DEFAULT_CHARSET;
        // At most LF_FACESIZE - 1 characters are copied, so the zeroed array keeps its terminator.
        std::char_traits<wchar_t>::copy(want.lfFaceName, name.c_str(),
                                        std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
        EnumFontFamiliesExW(screen, &want, noteFace, reinterpret_cast<LPARAM>(&found), 0);
        if (!found.name.empty())
            break;
    }
    ReleaseDC(nullptr, screen);
    if (found.name.empty()) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            found.name = metrics.lfMessageFont.lfFaceName;
    }
    return found;
}

} // namespace

const Face &gothicFace() {
    static const Face face = findGothicFace();
    return face;
}

HFONT makeFont(const Face &face, int pixels, bool bold) {
    // Shift-JIS as the window's definition asks, where the face has it; asking a face for a
    // character set it lacks would make Windows pick another face.
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       face.shiftJis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       face.name.c_str());
}

int textWidth(HFONT font, const std::wstring &text) {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ before = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, before);
    ReleaseDC(nullptr, screen);
    return extent.cx;
}

// Each trial size creates, measures and deletes its own font, so no font outlives the call.
int fittedPixels(const layout::Control &control, UINT dpi, const Face &face) {
    const std::wstring widest = widen(control.fitText);
    return fittedFontPixels(control, dpi / 96.0, [&](int pixels) {
        HFONT font = makeFont(face, pixels, control.bold);
        const int width = textWidth(font, widest);
        DeleteObject(font);
        return static_cast<double>(width);
    });
}

} // namespace lemvaro
