// What Windows' High Contrast setting makes of the window's look, from the setting's flags and
// the system's colours as the program reads them: the translation with the flags given, and
// the setting itself where the system lets a test switch it on.
#include "contrast.h"

#include <gtest/gtest.h>

namespace lemvaro {
namespace {

// High Contrast Black: white on black, the selection cyan.
constexpr SysColours kBlack = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                               RGB(26, 235, 255)};

TEST(Contrast, HighContrastOnImposesTheSystemsColours) {
    const struct {
        DWORD flags;
        look::Kind kind;
    } cases[] = {
        {0, look::Kind::Standard},
        {HCF_AVAILABLE | HCF_HOTKEYACTIVE, look::Kind::Standard},
        {HCF_HIGHCONTRASTON, look::Kind::System},
        {HCF_HIGHCONTRASTON | HCF_AVAILABLE, look::Kind::System},
    };
    for (const auto &c : cases) {
        const look::Colours colours = look::decide(contrastRequest(c.flags, kBlack));
        EXPECT_EQ(colours.kind, c.kind) << c.flags;
        if (c.kind != look::Kind::System)
            continue;
        // Channels in their places: COLORREF is 0x00BBGGRR.
        EXPECT_EQ(colours.window, rgb(0, 0, 0));
        EXPECT_EQ(colours.clock, rgb(255, 255, 255));
        EXPECT_EQ(colours.tiles.slabFace, rgb(26, 235, 255));
    }
}

// The setting as the system has it, switched on for this session alone (not written to the
// user's profile, no change broadcast) where the system lets a program switch it.
TEST(Contrast, TheSystemsSettingIsRead) {
    HIGHCONTRASTW before{};
    before.cbSize = sizeof before;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof before, &before, 0));
    HIGHCONTRASTW on = before;
    on.dwFlags |= HCF_HIGHCONTRASTON;
    on.lpszDefaultScheme = nullptr;
    if (!SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, 0))
        GTEST_SKIP() << "the system does not let a program switch High Contrast on (Wine)";
    const look::Request request = systemContrast();
    before.lpszDefaultScheme = nullptr;
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof before, &before, 0);
    EXPECT_TRUE(request.moreContrast);
    ASSERT_TRUE(request.imposed.has_value());
    EXPECT_EQ(request.imposed->windowText & 0xffffff,
              static_cast<std::uint32_t>(GetRValue(GetSysColor(COLOR_WINDOWTEXT))) << 16 |
                  static_cast<std::uint32_t>(GetGValue(GetSysColor(COLOR_WINDOWTEXT))) << 8 |
                  GetBValue(GetSysColor(COLOR_WINDOWTEXT)));
}

} // namespace
} // namespace lemvaro
