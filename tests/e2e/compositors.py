"""Wayland compositors of KDE Plasma and GNOME, and a sound server, for the end-to-end tests.

Each compositor draws into a window on an XSession's Xvfb (which gives it a pointer and a
keyboard, XTest's input reaching it as any X input does) and is read back from there with
XGetImage. Every process is started through the session, so it is stopped with it.

- kwin_wayland: Debian's binary carries a file capability that a container's bounding set may
  lack (exec then fails with EPERM); a copy without it runs the same program.
- mutter --nested --wayland: its XWayland takes the first free display from :0 and has no
  option for another; libmutter's meta_xwayland_override_display_number() chooses it, called
  before mutter's own start-up (mutter_main below), so a test keeps to its own displays.
- PulseAudio with a null sink, whose monitor a recorder reads: silence there is exactly 0.
"""
import ctypes
import os
import shutil
import socket
import struct
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from waiting import wait_for  # noqa: E402

HERE = os.path.abspath(__file__)


def _wait(condition, what, proc, timeout=30):
    """Waits for condition() as waiting.wait_for does, and fails at once if `proc` ends."""
    def alive_and(condition=condition):
        if proc.poll() is not None:
            raise RuntimeError(f"{what}: the process ended ({proc.returncode})")
        return condition()
    wait_for(alive_and, what, timeout)


def _answers(path):
    """Whether a listening Unix socket is at `path`."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(path)
        return True
    except OSError:
        return False
    finally:
        s.close()


def _free_displays(count):
    """`count` consecutive free X display numbers."""
    for n in range(200, 400):
        if all(not os.path.exists(f"/tmp/.X11-unix/X{k}") and not os.path.exists(f"/tmp/.X{k}-lock")
               for k in range(n, n + count)):
            return n
    raise RuntimeError("no free X display numbers")


def _remove_displays(first, count):
    """Removes the lock files and sockets of `count` X displays from `first` on whose server
    has ended: mutter, stopped by a signal, leaves its XWayland's behind, and each left
    behind takes a display number from every later run."""
    for n in range(first, first + count):
        lock = f"/tmp/.X{n}-lock"
        try:
            with open(lock) as f:
                os.kill(int(f.read().strip()), 0)
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass  # no lock, or its server has ended
        except OSError:
            continue  # a server of another user runs there
        else:
            continue  # a server still runs there
        for path in (lock, f"/tmp/.X11-unix/X{n}"):
            try:
                os.remove(path)
            except FileNotFoundError:
                pass


def _wayland_answers(path):
    """Whether a Wayland compositor at `path` answers a round trip (wl_display.sync): one
    that has made its socket may still be starting up."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(0.5)
    try:
        s.connect(path)
        # wl_display@1.sync(new id 2): the object, the size and opcode, the new id.
        s.sendall(struct.pack("<III", 1, 12 << 16, 2))
        data = b""
        while True:
            chunk = s.recv(4096)
            if not chunk:
                return False
            data += chunk
            while len(data) >= 8:
                obj, size_opcode = struct.unpack_from("<II", data)
                if obj == 2 and size_opcode & 0xFFFF == 0:  # wl_callback@2.done
                    return True
                data = data[size_opcode >> 16:]
    except OSError:
        return False
    finally:
        s.close()


class Compositor:
    """What the program needs to reach a compositor: its runtime folder and socket."""
    socket_name = "wayland-test"

    def program_env(self):
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.socket_name,
                "XDG_SESSION_TYPE": "wayland"}


class KWinWayland(Compositor):
    """kwin_wayland at `scale`, its output the size of the Xvfb screen in device pixels.

    DISPLAY stays the Xvfb's: an X display is at hand, as XWayland is in a Plasma session,
    and a window put there by mistake shows outside the compositor."""

    def __init__(self, x, scale):
        self.x = x
        self.runtime = os.path.join(x.tmp, "kwin-runtime")
        os.makedirs(self.runtime, mode=0o700)
        binary = os.path.join(x.tmp, "kwin", "kwin_wayland")
        os.makedirs(os.path.dirname(binary))
        shutil.copy("/usr/bin/kwin_wayland", binary)  # the copy has no file capability
        env = dict(x.env, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        # KWin's global shortcuts and settings live on a session bus.
        env["DBUS_SESSION_BUS_ADDRESS"] = x._private_bus()
        self.proc = x._spawn([binary, "--x11-display", x.name, "--socket", self.socket_name,
                              "--width", str(x.width // scale), "--height", str(x.height // scale),
                              "--scale", str(scale)], env=env)
        path = os.path.join(self.runtime, self.socket_name)
        _wait(lambda: _wayland_answers(path), "kwin_wayland to answer", self.proc)


class MutterNested(Compositor):
    """mutter as a Wayland compositor at `scale`, with its XWayland on a display of the
    session's own choosing (`xwayland`, once it runs; XAUTHORITY in `xauthority`)."""

    def __init__(self, x, scale):
        self.x = x
        self.runtime = os.path.join(x.tmp, "mutter-runtime")
        os.makedirs(self.runtime, mode=0o700)
        number = _free_displays(2)  # mutter takes two: one public, one for its own services
        env = dict(x.env, XDG_RUNTIME_DIR=self.runtime,
                   MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{x.width}x{x.height}",
                   MUTTER_DEBUG_DUMMY_MONITOR_SCALES=str(scale))
        env.pop("WAYLAND_DISPLAY", None)
        env["DBUS_SESSION_BUS_ADDRESS"] = x._private_bus()
        self.proc = x._spawn([sys.executable, HERE, "mutter", str(number), "--nested",
                              "--wayland", f"--wayland-display={self.socket_name}"], env=env)
        self.xwayland = f":{number}"
        x.after_close.append(lambda: _remove_displays(number, 2))
        _wait(lambda: _wayland_answers(os.path.join(self.runtime, self.socket_name)),
              "mutter to answer", self.proc)
        _wait(lambda: _answers(f"/tmp/.X11-unix/X{number}"), "mutter's XWayland", self.proc)
        _wait(self._auth_file, "mutter's XWayland authority file", self.proc)
        self.xauthority = self._auth_file()

    def _auth_file(self):
        names = [n for n in os.listdir(self.runtime) if n.startswith(".mutter-Xwaylandauth.")]
        return os.path.join(self.runtime, names[0]) if names else None

    def program_env(self):
        return dict(super().program_env(), DISPLAY=self.xwayland, XAUTHORITY=self.xauthority)


def mutter_main(number, argv):
    """mutter's own start-up, with its XWayland on display `number`."""
    lib = ctypes.CDLL("libmutter-11.so.0", mode=ctypes.RTLD_GLOBAL)  # its plugin links to it
    pointer = ctypes.c_void_p
    lib.meta_create_context.restype = pointer
    lib.meta_create_context.argtypes = [ctypes.c_char_p]
    lib.meta_context_set_plugin_name.argtypes = [pointer, ctypes.c_char_p]
    lib.meta_xwayland_override_display_number.argtypes = [ctypes.c_int]
    for name in ("meta_context_configure", "meta_context_setup", "meta_context_start",
                 "meta_context_run_main_loop"):
        getattr(lib, name).restype = ctypes.c_bool
    lib.meta_context_notify_ready.argtypes = [pointer]
    lib.meta_xwayland_override_display_number(number)
    context = pointer(lib.meta_create_context(b"Mutter"))
    lib.meta_context_set_plugin_name(context, b"libdefault")
    args = [b"mutter"] + [a.encode() for a in argv]
    argc = ctypes.c_int(len(args))
    argv_c = ctypes.pointer((ctypes.c_char_p * (len(args) + 1))(*args, None))
    error = pointer()
    if not lib.meta_context_configure(context, ctypes.byref(argc), ctypes.byref(argv_c),
                                      ctypes.byref(error)):
        sys.exit("mutter: configure failed")
    for step in ("meta_context_setup", "meta_context_start"):
        if not getattr(lib, step)(context, ctypes.byref(error)):
            sys.exit(f"mutter: {step} failed")
    lib.meta_context_notify_ready(context)
    lib.meta_context_run_main_loop(context, ctypes.byref(error))


class SoundServer:
    """A PulseAudio server of the session's own with a null sink, recorded from the moment it
    starts: `samples()` is every 16-bit sample played so far."""

    def __init__(self, x):
        self.x = x
        folder = os.path.join(x.tmp, "pulse")
        os.makedirs(folder)
        self.socket = os.path.join(folder, "native")
        env = dict(x.env, HOME=folder, XDG_RUNTIME_DIR=folder, PULSE_RUNTIME_PATH=folder)
        self.proc = x._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                              "--disable-shm", "--load=module-null-sink",
                              f"--load=module-native-protocol-unix socket={self.socket}"],
                             env=env)
        _wait(lambda: _answers(self.socket), "PulseAudio", self.proc)
        self.env = {"PULSE_SERVER": f"unix:{self.socket}"}
        rec_env = dict(x.env, **self.env)
        self.recorder = subprocess.Popen(
            ["parec", "-d", "null.monitor", "--raw", "--format=s16le", "--channels=1",
             "--rate=22050", "--latency-msec=20"], env=rec_env, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        x.procs.append(self.recorder)
        self._data = bytearray()
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        # The recording runs once the first (silent) samples come.
        _wait(lambda: len(self.samples()) > 0, "the recording", self.recorder)

    def _read(self):
        while True:
            chunk = self.recorder.stdout.read1(4096)
            if not chunk:
                return
            with self._lock:
                self._data += chunk

    def samples(self):
        with self._lock:
            data = bytes(self._data[:len(self._data) // 2 * 2])
        return memoryview(data).cast("h")


if __name__ == "__main__" and sys.argv[1] == "mutter":
    mutter_main(int(sys.argv[2]), sys.argv[3:])
