// Which window system the program asks the toolkit for, from the session's variables.
#include "platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace lemvaro::test {
namespace {

// The four variables the cases control; SetUp saves and TearDown restores exactly these, and each
// case sets nothing else.
constexpr const char *kVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY",
                                      "XDG_SESSION_TYPE"};

// Unsets all four, so each case starts from an environment holding only its own non-null values.
void clearVariables() {
    for (const char *name : kVariables)
        qunsetenv(name);
}

// Keeps the test's own environment (it runs on the offscreen platform) and gives it back.
class PlatformTest : public ::testing::Test {
  protected:
    // Records only the variables that are set; one that was unset gets no entry and so stays unset
    // after TearDown's clear.
    void SetUp() override {
        for (const char *name : kVariables)
            if (qEnvironmentVariableIsSet(name))
                m_saved.push_back({name, qgetenv(name)});
    }
    void TearDown() override {
        // Clearing first removes any variable a case set that the runner did not have, before the
        // saved values go back.
        clearVariables();
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }

  private:
    // The names point at the string literals in kVariables, which live for the whole program.
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

TEST_F(PlatformTest, X11WhereverAnXDisplayIsAtHandAndNothingWasChosen) {
    struct {
        // A null value leaves its variable unset; an empty string, as for DISPLAY in the last
        // case, sets it to empty, which the cases treat differently.
        const char *platform, *waylandDisplay, *display, *sessionType;
        // std::nullopt means choosePlatform must leave QT_QPA_PLATFORM unset; a value means it
        // must hold exactly that.
        std::optional<QByteArray> expected; // QT_QPA_PLATFORM afterwards
        const char *what;
    } const cases[] = {
        {nullptr, "wayland-0", ":0", nullptr, "xcb", "Wayland session with XWayland"},
        {nullptr, nullptr, ":0", "wayland", "xcb", "Wayland session named by its type only"},
        {"wayland", "wayland-0", ":0", "wayland", "wayland", "the user's choice stands"},
        {nullptr, "wayland-0", nullptr, "wayland", std::nullopt, "Wayland alone"},
        {nullptr, nullptr, ":0", "x11", std::nullopt, "an X11 session: the toolkit's default"},
        {nullptr, "wayland-0", "", nullptr, std::nullopt, "an empty DISPLAY is none"},
    };
    for (const auto &c : cases) {
        // Clearing before each case keeps a value set by an earlier case, or by choosePlatform
        // itself, from leaking into the next.
        clearVariables();
        const std::pair<const char *, const char *> values[] = {
            {"QT_QPA_PLATFORM", c.platform},
            {"WAYLAND_DISPLAY", c.waylandDisplay},
            {"DISPLAY", c.display},
            {"XDG_SESSION_TYPE", c.sessionType}};
        for (const auto &[name, value] : values)
            if (value)
                qputenv(name, value);
        choosePlatform();
        // Both branches read QT_QPA_PLATFORM only, after choosePlatform has run with the case's
        // variables in place.
        if (c.expected)
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), *c.expected) << c.what;
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) << c.what;
    }
}

} // namespace
} // namespace lemvaro::test
