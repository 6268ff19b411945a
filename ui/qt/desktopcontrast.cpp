#include "desktopcontrast.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

// GLib's headers name a field "signals", which the toolkit's keyword would replace.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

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

void DesktopContrast::gnomeSettingChanged(GSettings *, char *, void *owner) {
    static_cast<DesktopContrast *>(owner)->readGnome();
}

DesktopContrast::DesktopContrast(QObject *parent) : QObject(parent) {
    // g_settings_new() ends the program on a schema it does not know: looked up first. Its
    // change signal comes through GLib's main context, which the toolkit's event loop runs.
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (GSettingsSchema *schema =
            source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr) {
        if (g_settings_schema_has_key(schema, kKey)) {
            m_gnomeSettings = g_settings_new(kSchema);
            g_signal_connect(m_gnomeSettings, "changed::high-contrast",
                             G_CALLBACK(&DesktopContrast::gnomeSettingChanged), this);
            m_gnome = g_settings_get_boolean(m_gnomeSettings, kKey);
        }
        g_settings_schema_unref(schema);
    }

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
    if (m_gnomeSettings)
        g_object_unref(m_gnomeSettings);
}

void DesktopContrast::readGnome() {
    const bool on = m_gnomeSettings && g_settings_get_boolean(m_gnomeSettings, kKey);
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
