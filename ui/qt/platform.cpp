#include "platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lemvaro {

namespace {
// What a platform plugin of the toolkit declares itself to be.
const QString kPlatformPlugin =
    QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");
} // namespace

QByteArray platformFor(const Session &session, std::optional<bool> drawsTitleBars) {
    if (session.platformNamed || !session.wayland)
        return {};
    // Without an X display Wayland is the one way to a window.
    if (!session.xDisplay)
        return QByteArrayLiteral("wayland");
    // X11 remains where the toolkit has no Wayland backend.
    return drawsTitleBars.value_or(false) ? QByteArrayLiteral("wayland;xcb")
                                          : QByteArrayLiteral("xcb");
}

bool platformPluginLoads(const QString &key) {
    // Where the toolkit looks for a platform's plugin: QT_QPA_PLATFORM_PLUGIN_PATH's folders,
    // then platforms/ in each of its library folders (QT_PLUGIN_PATH's, its own plugin
    // folder) and beside the program.
    QStringList folders;
    for (const QString &folder :
         qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QDir::listSeparator()))
        if (!folder.isEmpty())
            folders << folder;
    const QStringList libraryFolders = QCoreApplication::libraryPaths();
    for (const QString &folder : libraryFolders)
        folders << folder + QStringLiteral("/platforms");
    folders << QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() +
                   QStringLiteral("/platforms");
    for (const QString &folder : std::as_const(folders)) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            // The plugin's own description, read without loading it.
            QPluginLoader plugin(file.absoluteFilePath());
            const QJsonObject description = plugin.metaData();
            if (description.value(QStringLiteral("IID")).toString() != kPlatformPlugin)
                continue;
            const QJsonArray keys = description.value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            const bool named = std::any_of(keys.begin(), keys.end(), [&](const QJsonValue &k) {
                return k.toString().compare(key, Qt::CaseInsensitive) == 0;
            });
            // Loaded, as the toolkit will: the libraries it needs must be there too. It stays
            // loaded, and the toolkit takes it from here.
            if (named && plugin.load())
                return true;
        }
    }
    return false;
}

namespace {

// The compositor's socket, where the toolkit would look for it.
std::string socketPath() {
    std::string name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                           ? std::string("wayland-0")
                           : qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    if (name.front() == '/')
        return name;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    return runtime.toStdString() + '/' + name;
}

// Connected without waiting: a compositor that has stopped accepting (its queue full) is
// no compositor.
int connectNow(const std::string &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct Answer {
    bool decorations = false;
    bool done = false;
};

void global(void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        static_cast<Answer *>(data)->decorations = true;
}

void globalRemoved(void *, wl_registry *, uint32_t) {}

void synced(void *data, wl_callback *, uint32_t) {
    static_cast<Answer *>(data)->done = true;
}

const wl_registry_listener kRegistryListener = {global, globalRemoved};
const wl_callback_listener kSyncListener = {synced};

// One round trip that gives up at `deadline`; false when it did not end.
bool roundTrip(wl_display *display, Answer &answer,
               std::chrono::steady_clock::time_point deadline) {
    while (!answer.done) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        if (answer.done) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&fd, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

} // namespace

std::optional<bool> compositorDrawsTitleBars(std::chrono::milliseconds wait) {
    // A socket handed over in WAYLAND_SOCKET can be taken once only: it is the toolkit's.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const int fd = connectNow(socketPath());
    if (fd < 0)
        return std::nullopt;
    wl_display *display = wl_display_connect_to_fd(fd);
    if (!display) {
        close(fd);
        return std::nullopt;
    }
    Answer answer;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &answer);
    // The compositor answers the sync once it has listed every global.
    wl_callback *sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kSyncListener, &answer);
    const bool answered = roundTrip(display, answer, deadline);
    wl_callback_destroy(sync);
    wl_registry_destroy(registry);
    wl_display_disconnect(display); // closes fd
    if (!answered)
        return std::nullopt;
    return answer.decorations;
}

QString choosePlatform() {
    Session session;
    session.platformNamed = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    // The toolkit takes a Wayland session from either variable.
    session.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                      qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    session.xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (session.platformNamed || !session.wayland)
        return {};
    // A compositor answers in a few milliseconds; one that does not is left alone.
    QByteArray platform =
        platformFor(session, compositorDrawsTitleBars(std::chrono::milliseconds(500)));
    // Debian ships the toolkit's Wayland backend in a package of its own.
    if (platform.startsWith("wayland") && !platformPluginLoads(QStringLiteral("wayland"))) {
        if (!session.xDisplay)
            return QStringLiteral("this Wayland session has no X display, and Qt's Wayland "
                                  "platform plugin is missing: install the package qt6-wayland");
        platform = QByteArrayLiteral("xcb");
    }
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    return {};
}

WindowSystem windowSystem() {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb"))
        return WindowSystem::X11;
    if (name.startsWith(QLatin1String("wayland")))
        return WindowSystem::Wayland;
    return WindowSystem::Other;
}

} // namespace lemvaro
