#pragma once

#include "keys.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;
struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

namespace lemvaro {

// Describes a key-down for the middle, which decides what it does: what the key types on the
// current layout without Shift, the US letter of its physical key, whether the layout writes
// Latin letters, the modifiers and whether it is an auto-repeat.
//
// On X11 the key's symbol comes from the server's keyboard map, in the layout the key was
// pressed in, read again whenever the server says the map changed. Elsewhere (Wayland) the
// toolkit's symbol is taken, and the layout is not known.
class KeyEvents : private QAbstractNativeEventFilter {
  public:
    KeyEvents();
    ~KeyEvents() override;
    KeyEvents(const KeyEvents &) = delete;
    KeyEvents &operator=(const KeyEvents &) = delete;

    keys::KeyEvent describe(const QKeyEvent &event);
    // A key-up, which tells a held key's repeats from new presses.
    void released(const QKeyEvent &event);

  private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    bool describeOnX11(std::uint32_t keycode, std::uint32_t state, keys::KeyEvent &key);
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
    std::vector<keys::Layout> m_layouts;              // per layout; Unknown until looked at
    quint32 m_releasedKey = 0;                        // the physical key of the last key-up
    quint64 m_releasedAt = 0;                         // and its time
};

} // namespace lemvaro
