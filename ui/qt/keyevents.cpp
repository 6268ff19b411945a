#include "keyevents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace lemvaro {

void KeyEvents::XkbDeleter::operator()(xkb_context *context) const {
    xkb_context_unref(context);
}

void KeyEvents::XkbDeleter::operator()(xkb_keymap *keymap) const {
    xkb_keymap_unref(keymap);
}

KeyEvents::KeyEvents(WindowSystem system) {
    m_context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const auto *x11 = system == WindowSystem::X11 && qGuiApp
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    std::uint8_t eventBase = 0;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr))
        return;
    m_device = xkb_x11_get_core_keyboard_device_id(connection);
    if (m_device < 0 || !m_context)
        return;
    m_connection = connection;
    m_xkbEventBase = eventBase;
    // The toolkit already listens for the server's keyboard-map events; this only watches them.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyEvents::~KeyEvents() {
    if (m_connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

keys::KeyEvent KeyEvents::describe(const QKeyEvent &event) {
    keys::KeyEvent key;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    key.modifiers = (modifiers & Qt::ShiftModifier ? keys::kShift : 0u) |
                    (modifiers & Qt::ControlModifier ? keys::kControl : 0u) |
                    (modifiers & Qt::AltModifier ? keys::kAlt : 0u) |
                    (modifiers & Qt::MetaModifier ? keys::kMeta : 0u) |
                    (modifiers & Qt::GroupSwitchModifier ? keys::kAltGraph : 0u);
    // X11 repeats a held key as a key-up and a key-down of the same moment. The toolkit marks
    // them as repeats only when it finds both queued together, which a busy program (a
    // shuffle) does not always manage.
    key.repeat = event.isAutoRepeat() ||
                 (event.nativeScanCode() != 0 && event.nativeScanCode() == m_releasedKey &&
                  event.timestamp() == m_releasedAt);
    // X11 and Wayland both report the X keycode of the physical key.
    key.usLetter = keys::usLetterOfX11Keycode(event.nativeScanCode());
    if ((m_connection || m_namedKeymap) && event.nativeScanCode() != 0 &&
        describeByKeymap(event.nativeScanCode(), event.nativeModifiers(), key))
        return key;
    // The toolkit's key: a character's upper case for the keys that type one, else a name.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.character = keys::kReturn;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        key.character = keys::kTab;
        break;
    default:
        if (event.key() > 0 && event.key() < Qt::Key_Escape)
            key.character = QChar::toLower(static_cast<char32_t>(event.key()));
        break;
    }
    // With Alt or AltGr the toolkit's key is the level they choose ("ŧ" for AltGr+T): where
    // that is no letter, the key's place says which it is.
    const bool otherLevel = modifiers & (Qt::AltModifier | Qt::GroupSwitchModifier);
    if (otherLevel && key.usLetter != keys::kNoLetter &&
        keys::latinLetter(key.character) == keys::kNoLetter &&
        !keys::isOtherScriptLetter(key.character))
        key.character = static_cast<char32_t>(key.usLetter - 'A' + 'a');
    return key;
}

keys::KeyEvent KeyEvents::describeComposition() {
    keys::KeyEvent key;
    key.composing = true;
    return key;
}

bool KeyEvents::useKeymap(const char *layout, const char *variant) {
    if (!m_context)
        return false;
    const xkb_rule_names names{nullptr, nullptr, layout, variant, nullptr};
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
        xkb_keymap_new_from_names(m_context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return false;
    m_keymap = std::move(keymap);
    m_layouts.assign(xkb_keymap_num_layouts(m_keymap.get()), keys::Layout::Unknown);
    m_namedKeymap = true;
    return true;
}

void KeyEvents::released(const QKeyEvent &event) {
    m_releasedKey = event.nativeScanCode();
    m_releasedAt = event.timestamp();
}

bool KeyEvents::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if (m_namedKeymap || (event->response_type & 0x7f) != m_xkbEventBase)
        return false;
    // Every XKB event carries its kind in the second byte: 0 a new keyboard, 1 a new map.
    // (xcb/xkb.h is not C++: it names a member `explicit`.)
    const std::uint8_t kind = static_cast<const std::uint8_t *>(message)[1];
    constexpr std::uint8_t kNewKeyboardNotify = 0, kMapNotify = 1;
    if (kind == kNewKeyboardNotify || kind == kMapNotify)
        m_keymap.reset(); // read again at the next key
    return false;
}

bool KeyEvents::loadKeymap() {
    if (m_keymap)
        return true;
    if (!m_connection)
        return false;
    m_keymap.reset(xkb_x11_keymap_new_from_device(m_context.get(), m_connection, m_device,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS));
    m_layouts.assign(m_keymap ? xkb_keymap_num_layouts(m_keymap.get()) : 0, keys::Layout::Unknown);
    return m_keymap != nullptr;
}

bool KeyEvents::describeByKeymap(std::uint32_t keycode, std::uint32_t state, keys::KeyEvent &key) {
    if (!loadKeymap())
        return false;
    xkb_keymap *keymap = m_keymap.get();
    // The layout the key was pressed in travels in the event's state, bits 13 and 14.
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap);
    const xkb_layout_index_t layout = layouts ? ((state >> 13) & 3) % layouts : 0;
    if (layout >= m_layouts.size())
        return false;
    // What a key types at the first level, with no modifier.
    const auto typed = [keymap, layout](std::uint32_t code) -> char32_t {
        const xkb_layout_index_t keyLayouts = xkb_keymap_num_layouts_for_key(keymap, code);
        if (keyLayouts == 0)
            return 0;
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, code, layout % keyLayouts, 0, &syms) < 1)
            return 0;
        return xkb_keysym_to_utf32(syms[0]);
    };
    if (m_layouts[layout] == keys::Layout::Unknown) {
        std::array<char32_t, 26> onUsLetters{};
        for (std::size_t i = 0; i < onUsLetters.size(); ++i)
            onUsLetters[i] = typed(keys::kUsLetterScanCodes[i] + keys::kX11KeycodeOffset);
        m_layouts[layout] = keys::layoutOf(onUsLetters);
    }
    key.character = typed(keycode);
    key.layout = m_layouts[layout];
    return true;
}

} // namespace lemvaro
