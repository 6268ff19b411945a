#pragma once

#include "keys.h"
#include "platform.h"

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
// current layout with no modifier, the US letter of its physical key, whether the layout writes
// Latin letters, the modifiers and whether it is an auto-repeat.
//
// On X11 the key's first level comes from the server's keyboard map, in the layout the key was
// pressed in, read again whenever the server says the map changed. Elsewhere (Wayland) the
// toolkit's symbol is taken where no modifier that chooses another level is held (Alt, AltGr),
// else the US letter of the key's place; the layout is not known there.
class KeyEvents : private QAbstractNativeEventFilter {
  public:
    // The X server's keyboard map is read on X11 only.
    explicit KeyEvents(WindowSystem system);
    ~KeyEvents() override;
    KeyEvents(const KeyEvents &) = delete;
    KeyEvents &operator=(const KeyEvents &) = delete;

    keys::KeyEvent describe(const QKeyEvent &event);
    // A key-up, which tells a held key's repeats from new presses.
    void released(const QKeyEvent &event);
    // An input method's event: its key is part of a composition.
    static keys::KeyEvent describeComposition();

    // Reads keys by the keyboard map of these names (xkb's layout and variant, as setxkbmap
    // takes them) from now on, as from an X server's; false when no such map compiles.
    bool useKeymap(const char *layout, const char *variant);

  private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    bool describeByKeymap(std::uint32_t keycode, std::uint32_t state, keys::KeyEvent &key);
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
    bool m_namedKeymap = false;                       // m_keymap is one of useKeymap's
    std::vector<keys::Layout> m_layouts;              // per layout; Unknown until looked at
    quint32 m_releasedKey = 0;                        // the physical key of the last key-up
    quint64 m_releasedAt = 0;                         // and its time
};

} // namespace lemvaro
