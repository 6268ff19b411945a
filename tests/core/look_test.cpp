// Which look the window takes and whether everything in it can be read: WCAG 2.2's contrast,
// 4.5:1 for every text (3:1 would do for the large ones), 7:1 for the tiles' capitals on their
// faces, and 3:1 between the slab and a tile, so that it tells itself from one.
#include "look.h"

#include "layout.h"

#include <gtest/gtest.h>

#include <string>

namespace lemvaro {
namespace {

using look::Kind;
using look::SystemColours;

// Windows' High Contrast themes (window, text, button face, button text, selection).
constexpr SystemColours kBlackTheme = {rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0),
                                       rgb(255, 255, 255), rgb(26, 235, 255)};
constexpr SystemColours kWhiteTheme = {rgb(255, 255, 255), rgb(0, 0, 0), rgb(255, 255, 255),
                                       rgb(0, 0, 0), rgb(55, 0, 110)};
// Green on black whose selection is as dark as its buttons: the slab cannot take it.
constexpr SystemColours kDarkSelection = {rgb(0, 0, 0), rgb(0, 255, 0), rgb(0, 0, 0),
                                          rgb(0, 255, 0), rgb(0, 0, 128)};

TEST(Look, ContrastIsWcags) {
    const struct {
        std::uint32_t a, b;
        double ratio;
    } cases[] = {
        {rgb(0, 0, 0), rgb(255, 255, 255), 21.0},
        {rgb(255, 255, 255), rgb(255, 255, 255), 1.0},
        {rgb(255, 0, 0), rgb(255, 192, 128), 2.49}, // the standard clock on the window
        {rgb(192, 0, 0), rgb(255, 192, 128), 4.04}, // the standard credit line
        {rgb(119, 119, 119), rgb(255, 255, 255), 4.48},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(look::contrast(c.a, c.b), c.ratio, 0.005);
        EXPECT_DOUBLE_EQ(look::contrast(c.a, c.b), look::contrast(c.b, c.a));
    }
}

TEST(Look, TheStandardLookIsTheGamesOwnColours) {
    const look::Colours c = look::decide({});
    EXPECT_EQ(c.kind, Kind::Standard);
    EXPECT_EQ(c, look::standard());
    EXPECT_EQ(c.window, 0xff000000u | layout::kBackground);
    EXPECT_EQ(c.clock, 0xff000000u | layout::kMessageRed);
    EXPECT_EQ(c.message, 0xff000000u | layout::kMessageRed);
    EXPECT_EQ(c.credit, 0xff000000u | layout::kCreditRed);
    EXPECT_EQ(c.tiles, kStandardTiles);
}

// Every look but the standard one, from what a system may say.
TEST(Look, EveryHighContrastLookCanBeRead) {
    const struct {
        const char *name;
        look::Request request;
        Kind kind;
        std::uint32_t slab; // the slab's face
    } cases[] = {
        {"more contrast", {true, {}}, Kind::HighContrast, rgb(192, 192, 192)},
        {"black theme", {false, kBlackTheme}, Kind::System, kBlackTheme.highlight},
        {"black theme, more contrast", {true, kBlackTheme}, Kind::System, kBlackTheme.highlight},
        {"white theme", {true, kWhiteTheme}, Kind::System, kWhiteTheme.highlight},
        {"dark selection", {true, kDarkSelection}, Kind::System, kDarkSelection.buttonText},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const look::Colours look = look::decide(c.request);
        EXPECT_EQ(look.kind, c.kind);
        for (std::uint32_t text : {look.clock, look.message, look.credit})
            EXPECT_GE(look::contrast(text, look.window), 4.5);
        EXPECT_GE(look::contrast(look.buttonText, look.button), 4.5);
        const TileColours &t = look.tiles;
        EXPECT_GE(look::contrast(t.letter, t.face), 7.0);
        EXPECT_EQ(t.slabFace, c.slab);
        EXPECT_GE(look::contrast(t.slabFace, t.face), 3.0);
        // A tile's edge shows against what surrounds it.
        EXPECT_GE(look::contrast(t.outline, t.surround), 3.0);
        if (c.request.imposed) {
            const SystemColours &s = *c.request.imposed;
            EXPECT_EQ(look.window, s.window);
            EXPECT_EQ(look.clock, s.windowText);
            EXPECT_EQ(t.face, s.buttonFace);
            EXPECT_EQ(t.letter, s.buttonText);
        }
    }
}

} // namespace
} // namespace lemvaro
