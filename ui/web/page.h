#pragma once

#include "keys.h"
#include "middle.h"
#include "pageevents.h"
#include "panel.h"
#include "screen.h"
#include "sound.h"
#include "takenkeys.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lemvaro {

// The game's window as a web page: the panel with the board, the start button, the clock and
// the completion message. It hands the page's events to the game's middle, fills in a key's
// description from what the browser reports, decides where the panel stands and how big it is
// drawn, and carries out the middle's screen calls on the page's elements through the page's
// script (page.js). The board is one canvas; tile(k) is the element over cell k that takes
// its presses and carries its name.
class Page final : public Screen {
  public:
    Page();

    // The page's events, by the handlers' names. Times are the page's performance.now().
    void open();
    // The viewport as it is when the page loads and whenever it changes: its size in CSS
    // pixels, its device pixel ratio, and whether the primary pointer is a finger.
    void viewportChanged(double width, double height, double ratio, bool coarse);
    // A pointer's event on tile cell (web::pointerEventOf). True: its default action is to
    // be prevented.
    bool pointerDown(int cell, std::string_view type, int button, int buttons, int detail,
                     std::string_view pointerType);
    void start(double now);
    // `key`, `code` and `keyCode` are the KeyboardEvent's own. True: the browser's own handling
    // of the key is to be left out (its default action prevented).
    bool keyDown(std::string_view key, std::string_view code, int keyCode, unsigned modifiers,
                 bool repeat, bool composing, double now);
    // A keyup of the key `code` (its KeyboardEvent.code). True: its default action is to be
    // prevented, the key's press having been the game's (keys::TakenKeys).
    bool keyUp(std::string_view code) { return m_taken.keyUp(std::string(code)); }
    void tick(double now);

    // The browser's keyboard layout map, as lines of "code<TAB>key".
    void setKeyboardLayout(std::string_view entries) { m_keyboard = web::KeyboardMap(entries); }
    // What the browser says about contrast, as the page loads and whenever it changes: the
    // player prefers more contrast, and the system's colours where the browser forces them
    // (each 0xRRGGBB).
    void setContrast(bool more, bool forced, const look::SystemColours &system);
    // A face arrived or went: the labels' fonts are fitted again.
    void fontsChanged() { fitText(); }
    // Leaving the page now would lose a game in progress.
    bool gameRunning() const { return m_middle.gameRunning(); }
    // Leaving or reloading the page asks first (leavingAsksFirst).
    bool leavingAsksFirst() const;
    // The page's input of event type `type` (web::soundInputOf). True: the page wakes its audio
    // now, in the input's handler (sound::Gate).
    bool inputHappened(std::string_view type) { return m_sound.input(web::soundInputOf(type)); }
    // The start button lost the focus: `pageFocused`, the page still has it (another of its
    // elements, or the page itself), `onStart`, start has it back already. True: the page
    // gives it to start (focus::giveToStart).
    static bool focusGoesToStart(bool pageFocused, bool onStart);
    // A press (mousedown) on the page, `onStart`: on start. True: it may move the focus (its
    // default action is left alone; focus::pressMovesFocus).
    static bool pressMovesFocus(bool onStart) {
        return focus::pressMovesFocus(onStart ? focus::Holder::Start : focus::Holder::OtherInside);
    }

  private:
    void showTilePicture(int cell, int picture, const std::string &name) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void scheduleTick(int milliseconds) override;
    void beep() override;
    void setLook(const look::Colours &colours) override;

    void drawPictures(); // m_pictures: the 28 pictures at the panel's ratio, handed to the page
    void fitText();      // every control's font as big as the layout asks, or as fits
    void drawTile(int cell);

    Middle m_middle;
    web::KeyboardMap m_keyboard; // the browser's layout map, where it has one
    keys::TakenKeys m_taken;     // the keys the game took, until they are let go
    sound::Gate m_sound;         // whether the page has had an input that lets it make a sound
    web::Panel m_panel;
    double m_picturesDrawnFor = 0; // the ratio the page's pictures are drawn for; 0 none
    bool m_loaded = false;
    std::array<int, kCellCount> m_picture{};  // the picture each tile shows
    std::array<bool, kCellCount> m_visible{}; // whether each tile is shown
    std::vector<std::uint8_t> m_rgba;         // a picture in a canvas's byte order, for the page
};

} // namespace lemvaro
