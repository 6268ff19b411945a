"""A private X display with a real window manager, for driving the built program.

Starts Xvfb at 96 dpi on a free display, openbox with its own configuration (no mouse
bindings on client windows, so a synthetic click is never swallowed), and the program; finds
its window with a real X client, moves and clicks the pointer through xdotool (keys go
through XTest by keycode, see board.key), and reads the screen back
with XGetImage. Every process it starts is stopped by its own PID.

LEMVARO_LAUNCHER=wine runs the Windows build (LEMVARO_BIN is lemvaro.exe) under Wine, in the
prepared prefix that WINEPREFIX names. The prefix's wineserver runs for the whole session and
is stopped with it: Debian's wineserver shuts itself down as soon as its last program has
ended, and a program started while it does so may never show a window.
"""
import os
import random
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay, error as xerror
from Xlib.protocol import event as xevent
from Xlib.xobject import drawable

from waiting import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
# How the program is started: "" runs it as it is, "wine" runs a Windows program under Wine.
LAUNCHER = os.environ.get("LEMVARO_LAUNCHER", "")
WINE = LAUNCHER == "wine"
WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=d"}


def launched(argv):
    """The command line that starts the program (or a tool built with it) `argv` names."""
    return ["wine", *argv] if WINE else list(argv)


def launch_env():
    """What the launcher needs in the environment, over the caller's own."""
    env = dict(os.environ)
    if WINE:
        env.update(WINE_ENV)
    return env


def tail(path, size=2000):
    """The end of a log file, as text."""
    try:
        with open(path, "rb") as log:
            log.seek(0, os.SEEK_END)
            log.seek(max(0, log.tell() - size))
            return log.read().decode("utf-8", "replace").strip()
    except OSError:
        return ""


def free_display():
    """A free X display number, drawn at random rather than the lowest: a client left over
    from an earlier session (KWin, when it crashes, starts itself again a second later,
    outside the session's processes) would otherwise meet the next server that takes the
    same number, and manage its windows as a second window manager."""
    free = [n for n in range(90, 200)
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock")]
    if not free:
        raise RuntimeError("no free X display number")
    return random.choice(free)


def fluxbox_without_wallpaper(tmp):
    """fluxbox, with a style overlay in its settings (in the session's home) that sets no
    wallpaper: fluxbox has the style's picture set by fbsetbg, which finds no setter that
    works here and says so in a window of its own, over the program's."""
    os.makedirs(os.path.join(tmp, ".fluxbox"), exist_ok=True)
    with open(os.path.join(tmp, ".fluxbox", "overlay"), "w") as f:
        f.write("background: none\n")
    return ["fluxbox"]


# How to start each window manager the tests know, given the session's private directory.
WINDOW_MANAGERS = {
    "openbox": lambda tmp: ["openbox", "--config-file", os.path.join(HERE, "openbox-rc.xml")],
    "xfwm4": lambda tmp: ["xfwm4", "--compositor=off"],
    "metacity": lambda tmp: ["metacity", "--no-composite"],
    "icewm": lambda tmp: ["icewm"],
    "fluxbox": fluxbox_without_wallpaper,
    "i3": lambda tmp: ["i3", "-c", os.path.join(HERE, "i3-config")],
    # GNOME's and KDE Plasma's, as X11 window managers.
    "mutter": lambda tmp: ["mutter", "--replace", "--x11"],
    "kwin_x11": lambda tmp: ["kwin_x11", "--replace"],
}

# Those that need a desktop bus.
WINDOW_MANAGERS_ON_A_BUS = {"xfwm4", "metacity", "mutter", "kwin_x11"}


class WindowManagerEnded(RuntimeError):
    """The session's window manager ended while a test waited on it: the desktop failed,
    not the program."""


class XSession:
    """One X server with a window manager.

    wm names one of WINDOW_MANAGERS, or None for none; dpi, when given, is the desktop's scaling as Xft.dpi in
    the X resources (set_dpi changes it for programs started later)."""

    def __init__(self, width=1280, height=1024, wm="openbox", dpi=None):
        self.width, self.height = width, height
        self.wm = wm
        self.procs = []
        self.server = None  # the X server, stopped after every other process
        self.program_logs = {}  # pid -> the file a started program's error output goes to
        self.after_close = []  # what to tidy once every process has ended
        self.tmp = tempfile.mkdtemp(prefix="lemvaro-e2e-")
        self.number = free_display()
        self.name = f":{self.number}"
        self.env = dict(os.environ)
        for var in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                    "QT_ENABLE_HIGHDPI_SCALING", "WAYLAND_DISPLAY"):
            self.env.pop(var, None)
        # No desktop bus unless the caller has one (the screen reader's test does): where
        # dbus-x11 is installed the program would otherwise start one of its own through
        # dbus-launch, which outlives it and keeps a tracer waiting.
        self.env.setdefault("DBUS_SESSION_BUS_ADDRESS", "disabled:")
        self.env.update(DISPLAY=self.name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.tmp,
                        HOME=self.tmp, XDG_CONFIG_HOME=os.path.join(self.tmp, "config"))
        # One language on every machine: what a screen reader says, and the locale Wine
        # gives a Windows program, are not the machine's user's.
        for var in [v for v in self.env if v.startswith("LC_")] + ["LANGUAGE"]:
            self.env.pop(var, None)
        self.env["LANG"] = "C.UTF-8"
        if WINE:
            if not os.path.isfile(os.path.join(os.environ.get("WINEPREFIX", ""), "system.reg")):
                raise RuntimeError("LEMVARO_LAUNCHER=wine needs WINEPREFIX, a prepared prefix")
            self.env.update(WINE_ENV)
        try:
            if WINE:
                self._keep_wineserver()
            self._start(dpi)
        except BaseException:
            self.close()
            raise

    def _keep_wineserver(self):
        """A wineserver for the prefix that stays until the session stops it, in place of
        one left by an earlier session, which would end between two of this one's programs."""
        self._stop_wineserver()
        subprocess.run(["wineserver", "-p"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _stop_wineserver(self):
        """Stops the prefix's wineserver and the Windows processes it keeps, and waits until
        it has ended."""
        for flag in ("-k", "-w"):
            subprocess.run(["wineserver", flag], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

    def _spawn(self, argv, env=None, **kw):
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        proc = subprocess.Popen(argv, env=env or self.env, **kw)
        self.procs.append(proc)
        return proc

    @staticmethod
    def _end(procs):
        """Stops the processes: SIGTERM to each, then each waited for (killed after 5 s)."""
        procs = list(procs)
        for proc in procs:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
        for proc in procs:
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            if proc.stdout is not None:
                proc.stdout.close()

    def _private_bus(self):
        """The address of a desktop bus of the session's own, for a window manager that keeps
        its settings behind one (xfwm4's xfconf); stopped with the session."""
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                "--print-address=1"], env=self.env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
        self.procs.append(bus)
        return bus.stdout.readline().strip()

    def _start(self, dpi):
        self.server = self._spawn(["Xvfb", self.name, "-screen", "0",
                                   f"{self.width}x{self.height}x24", "-dpi", "96",
                                   "-nolisten", "tcp"])
        deadline = time.monotonic() + 20
        while True:
            # Asked only once the server listens: python-xlib leaves the socket of a refused
            # connection open.
            try:
                if os.path.exists(f"/tmp/.X11-unix/X{self.number}"):
                    self.d = xdisplay.Display(self.name)
                    break
            except Exception:
                pass
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)
        self.root = self.d.screen().root
        if dpi is not None:
            self.set_dpi(dpi)
        # Without a window manager (a nested compositor's output window stays where it is).
        if self.wm is None:
            self.xdotool("mousemove", "3", "3")
            return
        self.start_window_manager(self.wm)
        supporting = self.d.intern_atom("_NET_SUPPORTING_WM_CHECK")
        supported = self.d.intern_atom("_NET_SUPPORTED")
        deadline = time.monotonic() + 20
        while None in (self.root.get_full_property(supporting, Xatom.WINDOW),
                       self.root.get_full_property(supported, Xatom.ATOM)):
            if time.monotonic() > deadline or self.wm_proc.poll() is not None:
                raise RuntimeError(f"{self.wm} did not start")
            time.sleep(0.05)
        self._wait_until_managing()
        # openbox places a new window under the pointer: park it in a corner.
        self.xdotool("mousemove", "3", "3")

    def start_window_manager(self, wm, *extra):
        """Starts `wm` (one of WINDOW_MANAGERS, with `extra` arguments) as the session's
        window manager, and returns at once: it may not manage anything yet."""
        self.wm = wm
        wm_env = self.env
        if wm in WINDOW_MANAGERS_ON_A_BUS:
            wm_env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=self._private_bus())
        self.wm_log = os.path.join(self.tmp, f"wm-{len(self.procs)}.log")
        with open(self.wm_log, "wb") as log:
            self.wm_proc = self._spawn([*WINDOW_MANAGERS[wm](self.tmp), *extra], env=wm_env,
                                       stderr=log)
        return self.wm_proc

    def _wait_until_managing(self):
        """Returns once the window manager manages windows: a window mapped now shows in its
        client list, and is gone from it once destroyed. A manager that has only just named
        itself may not yet say all it supports, nor see a new window at all (mutter misses
        one mapped while it starts, for good); a program started then would meet a
        half-started desktop. A probe it missed is replaced by a new one."""
        deadline = time.monotonic() + 20
        while True:
            probe = self.root.create_window(0, 0, 16, 16, 0, X.CopyFromParent)
            probe.map()
            self.d.sync()
            listed = lambda: probe.id in [w.id for w in self.client_windows()]  # noqa: E731
            try:
                wait_for(listed, f"{self.wm} to manage a window", 2)
                break
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
            finally:
                probe.destroy()
                self.d.sync()
        wait_for(lambda: not listed(), f"{self.wm} to let go of a closed window", 20)

    def set_scale(self, scale):
        """Desktop scaling for the Windows build: Wine's DPI, read by programs that start later."""
        if WINE:
            subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                            "/t", "REG_DWORD", "/d", str(round(96 * scale)), "/f"],
                           env=self.env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

    def set_dpi(self, dpi):
        """The desktop's scaling, read by programs that start after it."""
        subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n".encode(), env=self.env,
                       check=True)

    def set_monitors(self, monitors):
        """Splits the screen into RandR monitors, each (name, x, y, width, height, primary).

        The first takes over Xvfb's output, so that no monitor spans the whole screen. The
        window manager must be running: Xvfb forgets monitors when its last client leaves."""
        for i, (name, x, y, w, h, primary) in enumerate(monitors):
            subprocess.run(["xrandr", "--delmonitor", name], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["xrandr", "--setmonitor", ("*" if primary else "") + name,
                            f"{w}/{w // 4}x{h}/{h // 4}+{x}+{y}", "screen" if i == 0 else "none"],
                           env=self.env, check=True, stdout=subprocess.DEVNULL)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.DEVNULL)

    def start_program(self, argv, env=None, unset=(), **kw):
        """Starts the program, or a tracer around it, through the launcher: with `env` over
        the session's environment and the variables `unset` names taken out."""
        run_env = dict(self.env)
        run_env.update(env or {})
        for var in unset:
            run_env.pop(var, None)
        if "stderr" in kw:
            return self._spawn(launched(argv), env=run_env, **kw)
        log_path = os.path.join(self.tmp, f"program-{len(self.program_logs)}.log")
        with open(log_path, "wb") as log:
            proc = self._spawn(launched(argv), env=run_env, stderr=log, **kw)
        self.program_logs[proc.pid] = log_path
        return proc

    def describe_state(self, pid):
        """Whether the program of that process and the window manager still run, and what
        the program printed on its error output, to tell why its window did not come."""
        said = []
        for proc in self.procs:
            if proc.pid == pid:
                code = proc.poll()
                said.append(f"process {pid} " +
                            ("still runs" if code is None else f"ended with {code}"))
        if self.wm is not None:
            code = self.wm_proc.poll()
            said.append(f"{self.wm} " + ("still runs" if code is None else
                                         f"ended with {code}, printing {tail(self.wm_log)!r}"))
        if pid in self.program_logs:
            printed = tail(self.program_logs[pid])
            said.append(f"the program printed: {printed!r}" if printed else
                        "the program printed nothing")
        return "; ".join(said)

    def stop(self, proc, timeout=10):
        """Stops a process this session started (the program, say) and forgets it: SIGTERM,
        then SIGKILL if it has not ended within `timeout` seconds."""
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        if proc in self.procs:
            self.procs.remove(proc)

    def close_window(self, window, timeout=20):
        """Closes a window as its title bar's close button does (WM_DELETE_WINDOW), and waits
        until it is gone."""
        close = xevent.ClientMessage(window=window, client_type=self.d.intern_atom("WM_PROTOCOLS"),
                                     data=(32, [self.d.intern_atom("WM_DELETE_WINDOW"),
                                                X.CurrentTime, 0, 0, 0]))
        window.send_event(close)
        self.d.sync()
        wait_for(lambda: all(w.id != window.id for w in self.client_windows()),
                 "the window to close", timeout)

    # Requests to the window manager, as a pager or a taskbar makes them.
    def wm_state(self, window):
        """The names in the window's _NET_WM_STATE, as the window manager keeps it."""
        prop = window.get_full_property(self.d.intern_atom("_NET_WM_STATE"), Xatom.ATOM)
        return {self.d.get_atom_name(a) for a in (prop.value if prop else [])}

    def ask_state(self, window, action, first, second=None):
        """Asks the window manager to change the window's _NET_WM_STATE: action 1 adds the
        named states, 0 removes them, 2 toggles them."""
        d = self.d
        atoms = [d.intern_atom(first), d.intern_atom(second) if second else 0]
        msg = xevent.ClientMessage(window=window, client_type=d.intern_atom("_NET_WM_STATE"),
                                   data=(32, [action, *atoms, 1, 0]))
        self.root.send_event(msg, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        d.sync()

    def wm_fence(self, window, timeout=10):
        """Returns once the window manager has handled every request sent to it before: a
        request it answers where anyone can see (the window kept above others, then not) is
        handled after them, in order.

        The program may answer one of those requests with one of its own (a full screen it
        leaves at once), which the manager handles after the fence's; where that clears the
        fence's state (fluxbox puts a window back on the layer it had before the full
        screen), the fence is asked again, so that it is still the last request handled."""
        above = "_NET_WM_STATE_ABOVE"
        watch = xdisplay.Display(self.name)  # sees every change of the state, however quick
        try:
            state_atom = watch.intern_atom("_NET_WM_STATE")
            watch.create_resource_object("window", window.id).change_attributes(
                event_mask=X.PropertyChangeMask)
            watch.sync()
            for action, wanted in ((1, True), (0, False)):
                self.ask_state(window, action, above)

                def handled():
                    changed = False
                    while watch.pending_events():
                        event = watch.next_event()
                        changed |= event.type == X.PropertyNotify and event.atom == state_atom
                    if (above in self.wm_state(window)) == wanted:
                        return True
                    if changed:
                        self.ask_state(window, action, above)
                    return False

                wait_for(handled, f"{self.wm} to handle the requests sent to it", timeout)
        finally:
            watch.close()

    def client_windows(self):
        atom = self.d.intern_atom("_NET_CLIENT_LIST")
        prop = self.root.get_full_property(atom, Xatom.WINDOW)
        return [self.d.create_resource_object("window", w) for w in (prop.value if prop else [])]

    def wait_for_window(self, title, pid=None, timeout=30):
        """The client window with this exact title (of that process), once mapped and framed."""
        pid_atom = self.d.intern_atom("_NET_WM_PID")
        name_atom = self.d.intern_atom("_NET_WM_NAME")
        utf8 = self.d.intern_atom("UTF8_STRING")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for w in self.client_windows():
                try:
                    if self._is_ready(w, title, pid, pid_atom, name_atom, utf8) and \
                            self.frame_extents(w) is not None:
                        return w
                except (xerror.BadWindow, xerror.BadDrawable):
                    # A window that closed while we looked (the previous test's, say).
                    continue
            time.sleep(0.01)
        said = (f"no window titled {title!r} of process {pid}; the window manager lists "
                f"{self._describe_clients(pid_atom, name_atom, utf8)}; "
                f"{self._describe_windows_of(pid, pid_atom)}; {self.describe_state(pid)}")
        self.check_window_manager(said)
        raise TimeoutError(said)

    def check_window_manager(self, said):
        """Raises WindowManagerEnded, saying `said` (or what it returns), if the session's window manager has
        ended (one that crashed may start itself again, a new process, but the desktop has
        failed all the same)."""
        if self.wm is not None and self.wm_proc.poll() is not None:
            raise WindowManagerEnded(said() if callable(said) else said)

    def _describe_windows_of(self, pid, pid_atom):
        """The process's windows near the top of the tree (the root's children and theirs,
        where a manager's frame holds them), as (id, map state), whether managed or not."""
        if pid is None:
            return "no process named"
        found = []

        def look(window, depth):
            try:
                children = window.query_tree().children
            except (xerror.BadWindow, xerror.BadDrawable):
                return
            for child in children:
                try:
                    owner = child.get_full_property(pid_atom, Xatom.CARDINAL)
                    if owner is not None and owner.value[0] == pid:
                        found.append((hex(child.id), child.get_attributes().map_state))
                except (xerror.BadWindow, xerror.BadDrawable):
                    continue
                if depth:
                    look(child, depth - 1)
        look(self.root, 1)
        return f"its windows (id, map state) are {found}" if found else "it has no window"

    def _describe_clients(self, pid_atom, name_atom, utf8):
        """The managed windows as (title, process, mapped, framed), to tell why one is not
        the window waited for."""
        seen = []
        for w in self.client_windows():
            try:
                name = w.get_full_property(name_atom, utf8)
                owner = w.get_full_property(pid_atom, Xatom.CARDINAL)
                seen.append((name.value.decode("utf-8") if name else None,
                             owner.value[0] if owner else None,
                             w.get_attributes().map_state == X.IsViewable,
                             self.frame_extents(w) is not None))
            except (xerror.BadWindow, xerror.BadDrawable):
                continue
        return seen

    @staticmethod
    def _is_ready(w, title, pid, pid_atom, name_atom, utf8):
        prop = w.get_full_property(name_atom, utf8)
        if prop is None or prop.value.decode("utf-8") != title:
            return False
        if pid is not None:
            owner = w.get_full_property(pid_atom, Xatom.CARDINAL)
            if owner is None or owner.value[0] != pid:
                return False
        return w.get_attributes().map_state == X.IsViewable

    def active_window(self):
        """The id of the window the window manager made active, or None."""
        prop = self.root.get_full_property(self.d.intern_atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
        return prop.value[0] if prop and len(prop.value) else None

    def has_keyboard(self, window):
        """Whether the X server's keyboard focus is in this window. A window manager may call a
        window active (_NET_ACTIVE_WINDOW) as soon as it offers it the focus (WM_TAKE_FOCUS),
        before the program has taken it, as Wine's windows do: a key sent then goes elsewhere."""
        focus = self.d.get_input_focus().focus
        if not isinstance(focus, drawable.Window):
            return False  # None, or the window under the pointer
        try:
            return any(w.id == window.id for w in self._ancestors(focus))
        except xerror.BadWindow:
            return False  # a window on the way up closed while we looked

    def _ancestors(self, window):
        """The window and the windows it lies in, up to but not including the root."""
        while window.id != self.root.id:
            yield window
            window = window.query_tree().parent

    def root_position(self, window):
        t = window.translate_coords(self.root, 0, 0)
        return -t.x, -t.y

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame, or None while unknown.

        From _NET_FRAME_EXTENTS, or where the window manager does not set it (i3) from the
        frame window itself, once it encloses the client (not a placeholder)."""
        atom = self.d.intern_atom("_NET_FRAME_EXTENTS")
        prop = window.get_full_property(atom, Xatom.CARDINAL)
        if prop is not None:
            left, right, top, bottom = prop.value
            return left, right, top, bottom
        if self.wm != "i3":
            return None
        *_, frame = self._ancestors(window)
        if frame.id == window.id:
            return None
        outer, inner = frame.get_geometry(), window.get_geometry()
        at = window.translate_coords(frame, 0, 0)
        left, top = -at.x, -at.y
        extents = (left, outer.width - inner.width - left, top, outer.height - inner.height - top)
        return extents if min(extents) >= 0 else None

    def screenshot(self, x, y, w, h):
        """The screen's pixels in that rectangle, as rows of (r, g, b)."""
        raw = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        rows = []
        for j in range(h):
            row = []
            for i in range(w):
                b, g, r = raw[(j * w + i) * 4: (j * w + i) * 4 + 3]
                row.append((r, g, b))
            rows.append(row)
        return rows

    def save_png(self, path, x, y, w, h):
        subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", path],
                       env=self.env, check=True)

    def click(self, x, y, button=1):
        # A short pause between press and release, as a hand makes.
        self.xdotool("mousemove", str(x), str(y))
        self.xdotool("mousedown", str(button))
        time.sleep(0.03)
        self.xdotool("mouseup", str(button))
        self.xdotool("mousemove", "3", "3")

    def close(self):
        if WINE:
            self._stop_wineserver()
        if getattr(self, "d", None) is not None:
            try:
                self.d.close()
            except Exception:  # noqa: BLE001 - the server may be gone already
                pass
        # Every client before the X server: a window manager whose server goes while it is
        # still closing may crash, and KWin then starts itself again.
        clients = [proc for proc in self.procs if proc is not self.server]
        self._end(reversed(clients))
        if self.server is not None:
            self._end([self.server])
        for tidy in self.after_close:
            tidy()
        shutil.rmtree(self.tmp, ignore_errors=True)
