#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>

using GSettings = struct _GSettings;

namespace lemvaro {

// Whether the desktop asks programs for more contrast, read where Linux desktops keep it and
// followed while the program runs: GNOME's high-contrast setting through GSettings
// (org.gnome.desktop.a11y.interface high-contrast), and the desktop portal's contrast
// preference (org.freedesktop.appearance contrast) where the portal has it. Either one on is
// a wish for more contrast. Without the setting's schema (no GNOME settings installed),
// GNOME's setting counts as off.
class DesktopContrast final : public QObject {
    Q_OBJECT
  public:
    explicit DesktopContrast(QObject *parent = nullptr);
    ~DesktopContrast() override;

    bool moreContrast() const { return m_gnome || m_portal; }

  signals:
    void changed(); // moreContrast() may have changed

  private:
    static void gnomeSettingChanged(GSettings *, char *, void *owner);
    void readGnome();
    void portalAnswered(const QVariant &value);
    Q_SLOT void portalSettingChanged(const QString &group, const QString &key,
                                     const QDBusVariant &value);

    GSettings *m_gnomeSettings = nullptr; // org.gnome.desktop.a11y.interface, where installed
    bool m_gnome = false;
    bool m_portal = false;
};

// The portal's contrast value (0: no preference, 1: higher contrast) as a wish for more
// contrast; anything else is none.
bool portalAsksMoreContrast(const QVariant &value);

} // namespace lemvaro
