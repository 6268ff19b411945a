#include "desktopcontrast.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <dlfcn.h>

namespace lemvaro {

namespace {

constexpr const char *kSchema = "org.gnome.desktop.a11y.interface";
constexpr const char *kKey = "high-contrast";

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kContrast = QStringLiteral("contrast");

// A D-Bus variant may hold another (the portal's Read answers a variant in a variant).
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() &&
           value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

bool portalAsksMoreContrast(const QVariant &value) {
    const QVariant v = unwrapped(value);
    return v.metaType() == QMetaType::fromType<uint>() && v.toUInt() == 1;
}

// The few GIO calls the setting needs, looked up in the system's GIO. GSettings delivers its
// change signals through GLib's main context, which the toolkit's event loop runs.
struct DesktopContrast::Gio {
    using SourceDefault = void *(*)();
    using SourceLookup = void *(*)(void *, const char *, int);
    using SchemaHasKey = int (*)(void *, const char *);
    using SchemaUnref = void (*)(void *);
    using SettingsNew = void *(*)(const char *);
    using GetBoolean = int (*)(void *, const char *);
    using Connect = unsigned long (*)(void *, const char *, void (*)(), void *, void *, int);
    using Unref = void (*)(void *);

    void *library = nullptr;
    void *settings = nullptr;
    GetBoolean getBoolean = nullptr;
    Unref unref = nullptr;

    template <typename F> static F find(void *library, const char *name) {
        return reinterpret_cast<F>(dlsym(library, name));
    }

    // Null where the system has no GIO or no such setting.
    static Gio *open(DesktopContrast *owner) {
        void *library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        const auto sourceDefault =
            find<SourceDefault>(library, "g_settings_schema_source_get_default");
        const auto lookup = find<SourceLookup>(library, "g_settings_schema_source_lookup");
        const auto hasKey = find<SchemaHasKey>(library, "g_settings_schema_has_key");
        const auto schemaUnref = find<SchemaUnref>(library, "g_settings_schema_unref");
        const auto settingsNew = find<SettingsNew>(library, "g_settings_new");
        const auto getBoolean = find<GetBoolean>(library, "g_settings_get_boolean");
        const auto connect = find<Connect>(library, "g_signal_connect_data");
        const auto unref = find<Unref>(library, "g_object_unref");
        void *source = sourceDefault ? sourceDefault() : nullptr;
        // g_settings_new aborts the program on a schema it does not know: look first.
        void *schema = source && lookup ? lookup(source, kSchema, 1) : nullptr;
        const bool usable = schema && hasKey && hasKey(schema, kKey) && settingsNew && getBoolean &&
                            connect && unref;
        if (schema && schemaUnref)
            schemaUnref(schema);
        if (!usable) {
            dlclose(library);
            return nullptr;
        }
        auto *gio = new Gio{library, settingsNew(kSchema), getBoolean, unref};
        connect(gio->settings, "changed::high-contrast",
                reinterpret_cast<void (*)()>(&Gio::settingChanged), owner, nullptr, 0);
        return gio;
    }

    static void settingChanged(void *, const char *, void *owner) {
        static_cast<DesktopContrast *>(owner)->readGnome();
    }

    bool highContrast() const { return getBoolean(settings, kKey) != 0; }

    ~Gio() {
        unref(settings);
        // The library stays loaded: GLib's types cannot be unloaded.
    }
};

DesktopContrast::DesktopContrast(QObject *parent) : QObject(parent) {
    m_gio = Gio::open(this);
    if (m_gio)
        m_gnome = m_gio->highContrast();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"),
                this, SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings,
                                                       QStringLiteral("Read"));
    read << kAppearance << kContrast;
    // Asked without waiting: a portal that has no such key answers with an error, and none
    // at all means no preference.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QVariant> reply = *w;
        if (!reply.isError())
            portalAnswered(reply.value());
        w->deleteLater();
    });
}

DesktopContrast::~DesktopContrast() {
    delete m_gio;
}

void DesktopContrast::readGnome() {
    const bool on = m_gio && m_gio->highContrast();
    if (on == m_gnome)
        return;
    m_gnome = on;
    emit changed();
}

void DesktopContrast::portalAnswered(const QVariant &value) {
    const bool on = portalAsksMoreContrast(value);
    if (on == m_portal)
        return;
    m_portal = on;
    emit changed();
}

void DesktopContrast::portalSettingChanged(const QString &group, const QString &key,
                                           const QDBusVariant &value) {
    if (group == kAppearance && key == kContrast)
        portalAnswered(value.variant());
}

} // namespace lemvaro
