// Which window system the program asks the toolkit for: from the session's variables and
// from what the session's Wayland compositor offers.
#include "platform.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <wayland-server.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lemvaro::test {
namespace {

using namespace std::chrono_literals;

TEST(PlatformForTest, NativeWaylandWhereTheCompositorDrawsTitleBars) {
    const std::optional<bool> unknown;
    struct {
        Session session;
        std::optional<bool> drawsTitleBars;
        QByteArray expected; // empty: the toolkit's own choice
        const char *what;
    } const cases[] = {
        {{false, true, true}, true, "wayland;xcb", "KWin, sway: X11 stays the fallback"},
        {{false, true, false}, true, "wayland", "a compositor with title bars, no XWayland"},
        {{false, true, true}, false, "xcb", "mutter, weston: X11 on XWayland"},
        {{false, true, true}, unknown, "xcb", "no answer: X11 on XWayland"},
        {{false, true, false}, false, "wayland", "Wayland alone"},
        {{false, true, false}, unknown, "wayland", "Wayland alone, no answer"},
        {{true, true, true}, false, "", "the user named a platform"},
        {{true, true, true}, true, "", "the user named a platform, title bars or not"},
        {{false, false, true}, unknown, "", "an X11 session"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platformFor(c.session, c.drawsTitleBars), c.expected) << c.what;
}

constexpr const char *kVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY",
                                      "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

// Keeps the test's own environment (it runs on the offscreen platform) and gives it back.
// The runtime folder is a fresh one, where a test puts its compositor's socket.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char *name : kVariables)
            if (qEnvironmentVariableIsSet(name))
                m_saved.push_back({name, qgetenv(name)});
        clearVariables();
        ASSERT_TRUE(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override {
        clearVariables();
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }
    static void clearVariables() {
        for (const char *name : kVariables)
            qunsetenv(name);
    }
    std::string socketPath(const char *name) const {
        return (m_runtime.path() + QLatin1Char('/') + QLatin1String(name)).toStdString();
    }
    // A socket at `name` that takes connections but never answers (a stopped compositor); it
    // is left behind, stale, when `listening` is false.
    int fakeSocket(const char *name, bool listening) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketPath(name);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        if (listening) {
            EXPECT_EQ(listen(fd, 4), 0);
            return fd;
        }
        close(fd);
        return -1;
    }

  private:
    QTemporaryDir m_runtime;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

// A Wayland compositor of the test's own that lists the globals it is given, served on a
// thread until it is destroyed.
class Compositor {
  public:
    Compositor(const char *socketName, bool decorations) : m_display(wl_display_create()) {
        EXPECT_EQ(wl_display_add_socket(m_display, socketName), 0);
        wl_global_create(m_display, &kOutput, 1, nullptr, bindNothing);
        if (decorations)
            wl_global_create(m_display, &kDecorations, 1, nullptr, bindNothing);
        m_thread = std::thread([this] {
            wl_event_loop *loop = wl_display_get_event_loop(m_display);
            while (!m_stop) {
                wl_event_loop_dispatch(loop, 10);
                wl_display_flush_clients(m_display);
            }
        });
    }
    ~Compositor() {
        m_stop = true;
        m_thread.join();
        // A client whose hang-up the loop has not read yet is still the display's to free.
        wl_display_destroy_clients(m_display);
        wl_display_destroy(m_display);
    }

  private:
    static void bindNothing(wl_client *, void *, uint32_t, uint32_t) {}
    static constexpr wl_interface kOutput = {"wl_output", 1, 0, nullptr, 0, nullptr};
    static constexpr wl_interface kDecorations = {
        "zxdg_decoration_manager_v1", 1, 0, nullptr, 0, nullptr};
    wl_display *m_display;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(PlatformTest, TheCompositorIsAskedWhetherItDrawsTitleBars) {
    {
        Compositor kwin("wayland-decorating", true);
        qputenv("WAYLAND_DISPLAY", "wayland-decorating");
        EXPECT_EQ(compositorDrawsTitleBars(5s), std::optional<bool>(true));
    }
    {
        Compositor mutter("wayland-plain", false);
        qputenv("WAYLAND_DISPLAY", "wayland-plain");
        EXPECT_EQ(compositorDrawsTitleBars(5s), std::optional<bool>(false));
        // Named by its path.
        qputenv("WAYLAND_DISPLAY", QByteArray::fromStdString(socketPath("wayland-plain")));
        EXPECT_EQ(compositorDrawsTitleBars(5s), std::optional<bool>(false));
    }
}

TEST_F(PlatformTest, NoAnswerWhereNoCompositorAnswers) {
    // Gone: no socket at all.
    qputenv("WAYLAND_DISPLAY", "wayland-gone");
    EXPECT_EQ(compositorDrawsTitleBars(5s), std::nullopt);
    // Stale: the socket of a compositor that has ended.
    fakeSocket("wayland-stale", false);
    qputenv("WAYLAND_DISPLAY", "wayland-stale");
    EXPECT_EQ(compositorDrawsTitleBars(5s), std::nullopt);
    // Stopped: connections are taken, nothing answers; the wait is given up.
    const int stopped = fakeSocket("wayland-stopped", true);
    qputenv("WAYLAND_DISPLAY", "wayland-stopped");
    EXPECT_EQ(compositorDrawsTitleBars(100ms), std::nullopt);
    close(stopped);
    // A socket handed over by the parent is the toolkit's to take, not asked.
    Compositor kwin("wayland-0", true);
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("WAYLAND_SOCKET", "3");
    EXPECT_EQ(compositorDrawsTitleBars(5s), std::nullopt);
    qunsetenv("WAYLAND_SOCKET");
    EXPECT_EQ(compositorDrawsTitleBars(5s), std::optional<bool>(true));
}

TEST_F(PlatformTest, ChosenFromTheVariablesAndTheCompositor) {
    Compositor kwin("wayland-kwin", true);
    Compositor mutter("wayland-mutter", false);
    struct {
        const char *platform, *waylandDisplay, *display, *sessionType;
        std::optional<QByteArray> expected; // QT_QPA_PLATFORM afterwards
        const char *what;
    } const cases[] = {
        {nullptr, "wayland-kwin", ":0", nullptr, "wayland;xcb", "title bars from the compositor"},
        {nullptr, "wayland-mutter", ":0", "wayland", "xcb", "title bars left to the program"},
        {nullptr, "wayland-gone", ":0", nullptr, "xcb", "Wayland session, no compositor there"},
        {nullptr, nullptr, ":0", "wayland", "xcb", "named by its type only, no wayland-0 here"},
        {"wayland", "wayland-mutter", ":0", "wayland", "wayland", "the user's choice stands"},
        {"xcb", "wayland-kwin", ":0", "wayland", "xcb", "the user's choice stands"},
        {nullptr, "wayland-mutter", nullptr, "wayland", "wayland", "Wayland alone"},
        {nullptr, "wayland-kwin", nullptr, nullptr, "wayland", "Wayland alone, title bars"},
        {nullptr, nullptr, ":0", "x11", std::nullopt, "an X11 session: the toolkit's default"},
        {nullptr, "wayland-mutter", "", nullptr, "wayland", "an empty DISPLAY is none"},
    };
    for (const auto &c : cases) {
        const std::pair<const char *, const char *> values[] = {
            {"QT_QPA_PLATFORM", c.platform},
            {"WAYLAND_DISPLAY", c.waylandDisplay},
            {"DISPLAY", c.display},
            {"XDG_SESSION_TYPE", c.sessionType}};
        for (const auto &[name, value] : values) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        EXPECT_EQ(choosePlatform(), QString()) << c.what;
        if (c.expected)
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), *c.expected) << c.what;
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) << c.what;
    }
}

} // namespace
} // namespace lemvaro::test
