#pragma once

#include "board.h"
#include "view.h"

#include <array>
#include <string>
#include <vector>

namespace lemvaro::test {

// Writes down every view call, in order, as a short line ("picture 19=26", "timer off", ...).
class RecordingView : public View {
  public:
    std::vector<std::string> calls;

    void setTilePicture(int cell, int picture) override {
        calls.push_back("picture " + std::to_string(cell) + "=" + std::to_string(picture));
    }
    void setTileVisible(int cell, bool visible) override {
        calls.push_back((visible ? "show " : "hide ") + std::to_string(cell));
    }
    void setClockText(const std::string &text) override { calls.push_back("clock " + text); }
    void setMessageVisible(bool visible) override {
        calls.push_back(visible ? "message on" : "message off");
    }
    void setClockTimerEnabled(bool enabled) override {
        calls.push_back(enabled ? "timer on" : "timer off");
    }
    void beep() override { calls.push_back("beep"); }

    // Counts whole-line matches only, so "picture 1=2" does not match "picture 1=20"; a call never
    // made gives 0.
    int count(const std::string &call) const {
        int n = 0;
        for (const auto &c : calls)
            n += c == call;
        return n;
    }
};

// Keeps what a screen would show: each tile's picture and visibility, the clock, the message.
class ScreenView : public View {
  public:
    std::array<int, kCellCount> pictures{};
    std::array<bool, kCellCount> visible{};
    std::string clock = "00:00";
    bool message = false;
    bool timer = false;
    int beeps = 0;

    // Each tile starts visible and showing picture k, its own cell number.
    ScreenView() {
        for (int k = 0; k < kCellCount; ++k) {
            pictures[k] = k;
            visible[k] = true;
        }
    }
    // at() throws std::out_of_range for a cell outside 0..kCellCount-1 rather than writing past
    // the array.
    void setTilePicture(int cell, int picture) override { pictures.at(cell) = picture; }
    void setTileVisible(int cell, bool v) override { visible.at(cell) = v; }
    void setClockText(const std::string &text) override { clock = text; }
    void setMessageVisible(bool v) override { message = v; }
    void setClockTimerEnabled(bool enabled) override { timer = enabled; }
    void beep() override { ++beeps; }

    // Checks pictures only, not visibility, so a hidden tile with the right picture still passes.
    bool shows(const Cells &cells) const {
        for (int k = 0; k < kCellCount; ++k) {
            if (pictures[k] != cells[k])
                return false;
        }
        return true;
    }
};

// Takes every call and does nothing, for tests that need a View but inspect none of its output.
class NullView : public View {
  public:
    void setTilePicture(int, int) override {}
    void setTileVisible(int, bool) override {}
    void setClockText(const std::string &) override {}
    void setMessageVisible(bool) override {}
    void setClockTimerEnabled(bool) override {}
    void beep() override {}
};

} // namespace lemvaro::test
