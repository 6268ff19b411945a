#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;
struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

namespace lemvaro {

// The key code a key-down reports to the game: 'A'..'Z' for the letter keys on every keyboard
// layout and with any modifier held, as a desktop's virtual key codes give them; the toolkit's
// own key code for every other key.
//
// On X11 a letter comes from the physical key: its unshifted symbol in the layout the key was
// pressed in, read from the server's keyboard map, which is read again whenever the server
// says the map changed. Elsewhere the toolkit's letter is taken, or for a letter of another
// script (Cyrillic, Greek, ...) the key's US letter.
class KeyCodes : private QAbstractNativeEventFilter {
  public:
    KeyCodes();
    ~KeyCodes() override;
    KeyCodes(const KeyCodes &) = delete;
    KeyCodes &operator=(const KeyCodes &) = delete;

    int keyCode(const QKeyEvent &event);

  private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    int letterOnX11(std::uint32_t keycode, std::uint32_t state);
    bool loadKeymap();

    struct XkbDeleter {
        void operator()(xkb_context *context) const;
        void operator()(xkb_keymap *keymap) const;
    };

    xcb_connection_t *m_connection = nullptr; // the toolkit's, on X11 only
    std::int32_t m_device = -1;               // the core keyboard
    std::uint8_t m_xkbEventBase = 0;
    std::unique_ptr<xkb_context, XkbDeleter> m_context;
    std::unique_ptr<xkb_keymap, XkbDeleter> m_keymap; // null until needed, or after a change
    std::vector<int> m_latinLayout;                   // per layout: -1 unknown, 0 no, 1 yes
};

} // namespace lemvaro
