// The rest of a key the game took: its release, its characters and, taken with Alt as a
// system key, Alt's release are the game's; the window menu's Alt+Space is the system's.
#include "takenkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lemvaro::keys {
namespace {

// One event of a key's life, as a front end reports it, and what comes of it.
struct Step {
    enum class Kind { Down, SystemDown, Up, AltUp } kind;
    std::string key;
    Decision decision = {};  // the middle's, for a key-down
    bool swallowed = false;  // the platform's handling left out (the key-down's, the release's)
    bool characters = false; // the characters made of the last key-down are swallowed
};

constexpr Decision kTaken{Decision::Action::Start, kNoLetter, true, false};
constexpr Decision kLetter{Decision::Action::PressLetter, 'Q', true, false};
constexpr Decision kWindowMenu{Decision::Action::None, kNoLetter, true, true};
constexpr Decision kLeft{}; // a shortcut, a key the game has no use for

TEST(TakenKeysTest, WhatFollowsATakenKeyIsTheGamesToo) {
    using K = Step::Kind;
    struct {
        const char *what;
        std::vector<Step> steps;
    } const cases[] = {
        {"Space taken: its release too (Firefox would click start again)",
         {{K::Down, "Space", kTaken, true, true}, {K::Up, "Space", {}, true, true}}},
        {"a key left to the platform: its release and characters too",
         {{K::Down, "KeyR", kLeft, false, false}, {K::Up, "KeyR", {}, false, false}}},
        {"a release is swallowed once",
         {{K::Down, "KeyQ", kLetter, true, true},
          {K::Up, "KeyQ", {}, true, true},
          {K::Up, "KeyQ", {}, false, true}}},
        {"a held key's repeats, then one release",
         {{K::Down, "KeyQ", kLetter, true, true},
          {K::Down, "KeyQ", kLetter, true, true},
          {K::Up, "KeyQ", {}, true, true}}},
        {"the characters are those of the last key-down",
         {{K::Down, "KeyQ", kLetter, true, true},
          {K::Down, "F5", kLeft, false, false},
          {K::Up, "KeyQ", {}, true, false}}},
        {"Alt+Q as a system key: Alt's release opens no menu",
         {{K::SystemDown, "Alt", kLeft, false, false},
          {K::SystemDown, "KeyQ", kLetter, true, true},
          {K::Up, "KeyQ", {}, true, true},
          {K::AltUp, "Alt", {}, true, true}}},
        {"Alt alone: its release is the system's menu mode",
         {{K::SystemDown, "Alt", kLeft, false, false}, {K::AltUp, "Alt", {}, false, false}}},
        {"Alt+Space as a system key: the system's window menu, nothing swallowed",
         {{K::SystemDown, "Alt", kLeft, false, false},
          {K::SystemDown, "Space", kWindowMenu, false, false},
          {K::AltUp, "Alt", {}, false, false}}},
        {"Ctrl+Alt+Space (AltGr) is no system key: the game's",
         {{K::Down, "Space", kWindowMenu, true, true}, {K::Up, "Space", {}, true, true}}},
        {"Alt's release after a taken system key is swallowed once",
         {{K::SystemDown, "KeyQ", kLetter, true, true},
          {K::AltUp, "Alt", {}, true, true},
          {K::SystemDown, "Alt", kLeft, false, false},
          {K::AltUp, "Alt", {}, false, false}}},
    };
    for (const auto &c : cases) {
        TakenKeys taken;
        int n = 0;
        for (const Step &s : c.steps) {
            bool swallowed = false;
            switch (s.kind) {
            case K::Down:
            case K::SystemDown:
                swallowed = taken.keyDown(s.key, s.decision, s.kind == K::SystemDown);
                break;
            case K::Up:
            case K::AltUp:
                swallowed = taken.keyUp(s.key, s.kind == K::AltUp);
                break;
            }
            EXPECT_EQ(swallowed, s.swallowed) << c.what << ", step " << n;
            EXPECT_EQ(taken.characterSwallowed(), s.characters) << c.what << ", step " << n;
            ++n;
        }
    }
}

} // namespace
} // namespace lemvaro::keys
