#include "platform.h"

#include <QString>
#include <QtGlobal>

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lemvaro {

QByteArray platformFor(const Session &session, std::optional<bool> drawsTitleBars) {
    if (session.platformNamed || !session.wayland)
        return {};
    // X11 remains where the toolkit has no Wayland backend.
    if (drawsTitleBars.value_or(false))
        return session.xDisplay ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("wayland");
    return session.xDisplay ? QByteArrayLiteral("xcb") : QByteArray();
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

void choosePlatform() {
    Session session;
    session.platformNamed = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    // The toolkit takes a Wayland session from either variable.
    session.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                      qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    session.xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (session.platformNamed || !session.wayland)
        return;
    // A compositor answers in a few milliseconds; one that does not is left alone.
    const QByteArray platform =
        platformFor(session, compositorDrawsTitleBars(std::chrono::milliseconds(500)));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace lemvaro
