#pragma once

// A Screen for the middle's tests: it writes down every call, in order, as a short line
// ("tile 19=T", "hide 3", "tick 1000", ...) and keeps what a screen would show. Header only: a
// test that includes it links the middle (lemvaro_middle).

#include "board.h"
#include "layout.h"
#include "middle.h"
#include "screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace lemvaro::test {

class RecordingScreen : public Screen {
  public:
    std::vector<std::string> calls;
    // What the screen shows. Tiles are visible and show their cell's picture, the clock and the
    // message are as the layout opens them.
    std::array<int, kCellCount> pictures{};
    std::array<bool, kCellCount> visible{};
    std::string clock = layout::kClock.text;
    bool message = layout::kMessage.visible;
    int tickIn = kNoTick; // the tick asked for last
    int beeps = 0;
    // A picture was given a name other than its own.
    bool misnamed = false;

    RecordingScreen() {
        for (int k = 0; k < kCellCount; ++k) {
            pictures[k] = k;
            visible[k] = true;
        }
    }

    void showTilePicture(int cell, int picture, const std::string &name) override {
        calls.push_back("tile " + std::to_string(cell) + "=" + name);
        misnamed = misnamed || name != Middle::tileName(picture);
        pictures.at(cell) = picture;
    }
    void setTileVisible(int cell, bool v) override {
        calls.push_back((v ? "show " : "hide ") + std::to_string(cell));
        visible.at(cell) = v;
    }
    void setClockText(const std::string &text) override {
        calls.push_back("clock " + text);
        clock = text;
    }
    void setMessageVisible(bool v) override {
        calls.push_back(v ? "message on" : "message off");
        message = v;
    }
    void scheduleTick(int ms) override {
        calls.push_back(ms == kNoTick ? "tick off" : "tick " + std::to_string(ms));
        tickIn = ms;
    }
    void beep() override {
        calls.push_back("beep");
        ++beeps;
    }
    void setLook(const look::Colours &colours) override {
        calls.push_back(colours.kind == look::Kind::Standard       ? "look standard"
                        : colours.kind == look::Kind::HighContrast ? "look high contrast"
                                                                   : "look system");
    }

    int count(const std::string &call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Every tile is visible and shows the picture of its cell on `cells`.
    bool shows(const Cells &cells) const {
        for (int k = 0; k < kCellCount; ++k) {
            if (!visible[k] || pictures[k] != cells[k])
                return false;
        }
        return true;
    }
};

} // namespace lemvaro::test
