#include "keycodes.h"

#include "letterkeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace lemvaro {

namespace {

// A letter of a script other than Latin, as the toolkit reports keys of such layouts.
bool nonLatinLetter(int key) {
    if (key <= 0 || key > 0x10ffff)
        return false;
    const auto c = static_cast<char32_t>(key);
    return QChar::isLetter(c) && QChar::script(c) != QChar::Script_Latin &&
           QChar::script(c) != QChar::Script_Common;
}

} // namespace

void KeyCodes::XkbDeleter::operator()(xkb_context *context) const {
    xkb_context_unref(context);
}

void KeyCodes::XkbDeleter::operator()(xkb_keymap *keymap) const {
    xkb_keymap_unref(keymap);
}

KeyCodes::KeyCodes() {
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    std::uint8_t eventBase = 0;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr))
        return;
    m_device = xkb_x11_get_core_keyboard_device_id(connection);
    m_context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (m_device < 0 || !m_context)
        return;
    m_connection = connection;
    m_xkbEventBase = eventBase;
    // The toolkit already listens for the server's keyboard-map events; this only watches them.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyCodes::~KeyCodes() {
    if (m_connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

int KeyCodes::keyCode(const QKeyEvent &event) {
    const int key = event.key();
    const bool qtLetter = key >= Qt::Key_A && key <= Qt::Key_Z;
    int letter = keys::kNoLetter;
    if (m_connection && event.nativeScanCode() != 0)
        letter = letterOnX11(event.nativeScanCode(), event.nativeModifiers());
    else if (qtLetter)
        letter = key;
    else if (nonLatinLetter(key))
        // Without the server's map the layout is out of sight; a letter of another script
        // (Я, Ζ) can only be a letter key, so it is the letter a US keyboard has there. Any
        // other symbol (AltGr's @ or æ, AZERTY's comma) may be on any key and means no letter.
        letter = keys::usLetterOfKeycode(event.nativeScanCode());
    if (letter != keys::kNoLetter)
        return letter;
    // Not a letter key: its own code, and never a letter's.
    return qtLetter ? 0 : key;
}

bool KeyCodes::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != m_xkbEventBase)
        return false;
    // Every XKB event carries its kind in the second byte: 0 a new keyboard, 1 a new map.
    // (xcb/xkb.h is not C++: it names a member `explicit`.)
    const std::uint8_t kind = static_cast<const std::uint8_t *>(message)[1];
    constexpr std::uint8_t kNewKeyboardNotify = 0, kMapNotify = 1;
    if (kind == kNewKeyboardNotify || kind == kMapNotify)
        m_keymap.reset(); // read again at the next key
    return false;
}

bool KeyCodes::loadKeymap() {
    if (m_keymap)
        return true;
    m_keymap.reset(xkb_x11_keymap_new_from_device(m_context.get(), m_connection, m_device,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS));
    m_latinLayout.assign(m_keymap ? xkb_keymap_num_layouts(m_keymap.get()) : 0, -1);
    return m_keymap != nullptr;
}

int KeyCodes::letterOnX11(std::uint32_t keycode, std::uint32_t state) {
    if (!loadKeymap())
        return keys::kNoLetter;
    xkb_keymap *keymap = m_keymap.get();
    // The layout the key was pressed in travels in the event's state, bits 13 and 14.
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap);
    const xkb_layout_index_t layout = layouts ? ((state >> 13) & 3) % layouts : 0;
    // The key's symbol at the first level: what it types with no modifier.
    const auto baseKeysym = [keymap, layout](std::uint32_t code) -> std::uint32_t {
        const xkb_layout_index_t keyLayouts = xkb_keymap_num_layouts_for_key(keymap, code);
        if (keyLayouts == 0)
            return XKB_KEY_NoSymbol;
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, code, layout % keyLayouts, 0, &syms) < 1)
            return XKB_KEY_NoSymbol;
        return syms[0];
    };
    if (layout >= m_latinLayout.size())
        return keys::kNoLetter;
    if (m_latinLayout[layout] < 0)
        m_latinLayout[layout] = keys::isLatinLayout(baseKeysym) ? 1 : 0;
    return keys::letterOfKey(baseKeysym(keycode), keycode, m_latinLayout[layout] == 1);
}

} // namespace lemvaro
