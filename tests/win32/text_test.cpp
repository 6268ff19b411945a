// The labels' fonts on GDI: the layout's size where the text fits, a pixel less at a time
// where a wider face stands in.
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lemvaro {
namespace {

// The width of the control's widest text at `pixels` in `face`.
int widthAt(const layout::Control &c, const Face &face, int pixels) {
    HFONT font = makeFont(face, pixels, c.bold);
    const int width = textWidth(font, widen(c.fitText));
    DeleteObject(font);
    return width;
}

TEST(Win32TextTest, EachControlsTextFitsAtTheLayoutsSizeOrAsFewPixelsLessAsNeeded) {
    // The Gothic face this machine has (Debian's IPA Gothic under Wine), and DejaVu Sans Mono
    // (fonts-dejavu-core), a deliberately wide stand-in: every letter as wide as an M.
    const Face wide{L"DejaVu Sans Mono", false};
    for (const Face &face : {gothicFace(), wide}) {
        // GDI draws in the face asked for, not a substitute.
        HFONT font = makeFont(face, 20, false);
        HDC screen = GetDC(nullptr);
        const HGDIOBJ before = SelectObject(screen, font);
        wchar_t drawn[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, drawn);
        SelectObject(screen, before);
        ReleaseDC(nullptr, screen);
        DeleteObject(font);
        ASSERT_EQ(std::wstring(drawn), face.name);

        int steppedDown = 0;
        for (const layout::Control &c : layout::kControls) {
            for (const UINT dpi : {96u, 144u}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi) + " dpi");
                const double room = c.place.width * dpi / 96.0;
                const int full = static_cast<int>(std::lround(c.points * dpi / 72.0));
                const int pixels = fittedPixels(c, dpi, face);
                EXPECT_LE(widthAt(c, face, pixels), room);
                if (widthAt(c, face, full) <= room) {
                    EXPECT_EQ(pixels, full);
                } else {
                    ++steppedDown;
                    EXPECT_GT(widthAt(c, face, pixels + 1), room); // one pixel more: too wide
                }
            }
        }
        if (&face == &wide) {
            EXPECT_GE(steppedDown, 2); // "Congratulations!" at least, at both DPIs
        }
    }
}

} // namespace
} // namespace lemvaro
