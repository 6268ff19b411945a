"""The window on the desktops people run: other window managers, desktop scaling, two
monitors, a small screen, and Wayland.

One X server per suite; each case starts the program afresh on it. The window is watched
from the moment it is mapped: it must be centred there, not moved there afterwards.
LEMVARO_BIN names the program.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

from Xlib import X

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from xsession import XSession  # noqa: E402
from waiting import STILL, wait_for, wait_until_still  # noqa: E402
import layout  # noqa: E402

TITLE = layout.CAPTION
CLIENT = (layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT)
BG = layout.BACKGROUND  # the window's colour
BIN = os.environ.get("LEMVARO_BIN", "lemvaro")


class Run:
    """One start of the program: where its window was first mapped and where it settled."""

    def __init__(self, x, env=None, proc=None):
        """The program started now with `env`, or the one `proc` already runs."""
        self.x = x
        self.proc = proc or x.start_program([BIN], env=env)
        try:
            self.window = x.wait_for_window(TITLE, pid=self.proc.pid)
            # Settled once neither its place nor its frame changes: a window manager that is
            # starting may let go of a window it has framed and frame it again.
            def look():
                x.check_window_manager(lambda: x.describe_state(self.proc.pid))
                return x.root_position(self.window), x.frame_extents(self.window)

            first, settled = wait_until_still(
                look, lambda: f"the window to stop moving ({x.describe_state(self.proc.pid)})",
                STILL, ready=lambda seen: seen[1] is not None)
            self.first, self.position = first[0], settled[0]
        except BaseException:
            self.close()
            raise

    def outer(self):
        """The outer frame (x, y, width, height) in screen pixels."""
        left, right, top, bottom = self.x.frame_extents(self.window)
        g = self.window.get_geometry()
        return (self.position[0] - left, self.position[1] - top,
                g.width + left + right, g.height + top + bottom)

    def size(self):
        g = self.window.get_geometry()
        return g.width, g.height

    def pixels(self, x, y, w, h):
        return self.x.screenshot(self.position[0] + x, self.position[1] + y, w, h)

    def close(self):
        self.x.stop(self.proc)


class DesktopCase(unittest.TestCase):
    def assertCentredOn(self, run, area, jump_allowed=False):
        """The outer frame centred on area (x, y, width, height), ±1 pixel, from the start."""
        ox, oy, ow, oh = run.outer()
        ax, ay, aw, ah = area
        self.assertAlmostEqual(ox + ow / 2, ax + aw / 2, delta=1, msg=f"frame {run.outer()}")
        self.assertAlmostEqual(oy + oh / 2, ay + ah / 2, delta=1, msg=f"frame {run.outer()}")
        if not jump_allowed:
            self.assertEqual(run.first, run.position, "the window moved after it was mapped")

    def assertPressMovesATile(self, run, ratio=1):
        """A press on Z, beside the slab, makes it jump right: tile 27 shows what 25 did."""
        cell = lambda k: tuple(round(v * ratio) for v in layout.TILES[k])  # noqa: E731
        z = run.pixels(*cell(25))
        self.assertNotEqual(z, run.pixels(*cell(27)))
        x, y, w, h = cell(25)
        self.x.click(run.position[0] + x + w // 2, run.position[1] + y + h // 2)
        wait_for(lambda: run.pixels(*cell(27)) == z, "Z to jump across the slab")


class WindowManagerCases:
    """Centred by the outer frame from the first map, and playable, under another manager."""
    wm = None
    jumps = False  # the manager tells nothing of its frame before mapping

    @classmethod
    def setUpClass(cls):
        cls.x = XSession(wm=cls.wm)
        cls.run_ = Run(cls.x)

    @classmethod
    def tearDownClass(cls):
        cls.run_.close()
        cls.x.close()

    def test_outer_frame_is_centred_from_the_start(self):
        self.assertCentredOn(self.run_, (0, 0, self.x.width, self.x.height), self.jumps)
        self.assertEqual(self.run_.size(), CLIENT)

    def test_a_press_moves_a_tile(self):
        self.assertPressMovesATile(self.run_)

    def test_no_resize_or_maximise_is_offered(self):
        d = self.x.d
        motif = d.intern_atom("_MOTIF_WM_HINTS")
        flags, functions, decorations = self.run_.window.get_full_property(motif, motif).value[:3]
        self.assertEqual(flags & 3, 3)  # functions and decorations given
        self.assertEqual(functions & (1 | 2 | 16), 0)  # neither all, resize nor maximise
        self.assertEqual(functions & (4 | 8 | 32), 4 | 8 | 32)  # move, minimise, close
        self.assertEqual(decorations & (1 | 4 | 64), 0)  # no resize handles or maximise box
        hints = self.run_.window.get_wm_normal_hints()
        self.assertEqual((hints.min_width, hints.min_height, hints.max_width, hints.max_height),
                         CLIENT + CLIENT)


class Xfwm4Test(WindowManagerCases, DesktopCase):
    wm = "xfwm4"


class MetacityTest(WindowManagerCases, DesktopCase):
    wm = "metacity"


class I3Test(WindowManagerCases, DesktopCase):
    """i3 floats a fixed-size window; it neither answers a frame request nor sets the frame
    extents, so the window is centred once i3 has framed it."""
    wm = "i3"
    jumps = True


class ForcedSizeTest(DesktopCase):
    """Window managers that resize windows whatever their size hints say, when asked."""

    def check_size_kept(self, wm):
        x = XSession(wm=wm)
        self.x = x
        try:
            run = Run(x)
            try:
                for names in (("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"),
                              ("_NET_WM_STATE_FULLSCREEN",)):
                    x.ask_state(run.window, 1, *names)
                    # Once the manager has handled the request, whatever it did, the window
                    # comes back to its size.
                    x.wm_fence(run.window)
                    wait_for(lambda: run.size() == CLIENT, f"its own size after {names[0]}")
                self.assertEqual(run.proc.poll(), None)
                # The manager may have moved the window too: pressed where it came to rest,
                # at its own size.
                _, (run.position, _) = wait_until_still(
                    lambda: (x.root_position(run.window), run.size()),
                    "the window to come to rest at its size", STILL,
                    ready=lambda at: at[1] == CLIENT)
                self.assertPressMovesATile(run)
            finally:
                run.close()
        finally:
            x.close()

    def test_icewm(self):
        self.check_size_kept("icewm")

    def test_fluxbox(self):
        self.check_size_kept("fluxbox")


class ScalingTest(DesktopCase):
    """The desktop's scaling (Xft.dpi), which Qt turns into a device pixel ratio."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def test_centred_at_every_scale(self):
        for dpi, ratio in ((96, 1), (120, 1.25), (144, 1.5), (192, 2)):
            with self.subTest(dpi=dpi):
                self.x.set_dpi(dpi)
                run = Run(self.x)
                try:
                    # Half pixels round up: 298 x 1.25 = 372.5 gives 373.
                    self.assertEqual(run.size(), tuple(int(v * ratio + 0.5) for v in CLIENT))
                    self.assertCentredOn(run, (0, 0, self.x.width, self.x.height))
                    self.assertPressMovesATile(run, ratio)
                finally:
                    run.close()


class TwoMonitorsTest(DesktopCase):
    """Two 1280 x 1024 monitors side by side: the window opens on the one under the pointer."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession(2560, 1024)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def test_centred_on_the_monitor_under_the_pointer(self):
        for primary in ("LEFT", "RIGHT"):
            self.x.set_monitors([(name, left, 0, 1280, 1024, name == primary)
                                 for name, left in (("LEFT", 0), ("RIGHT", 1280))])
            for pointer_x, monitor_left in ((200, 0), (2400, 1280)):
                with self.subTest(primary=primary, pointer=pointer_x):
                    self.x.xdotool("mousemove", str(pointer_x), "900")
                    run = Run(self.x)
                    try:
                        self.assertCentredOn(run, (monitor_left, 0, 1280, 1024))
                    finally:
                        run.close()
        self.x.xdotool("mousemove", "3", "3")


class SmallScreenTest(DesktopCase):
    """A 320 x 240 screen, smaller than the window: the title bar stays on the screen."""

    def test_frame_corner_stays_on_the_screen(self):
        x = XSession(320, 240)
        self.x = x
        try:
            run = Run(x)
            try:
                ox, oy, _, _ = run.outer()
                self.assertEqual((ox, oy), (0, 0))
                self.assertEqual(run.first, run.position)
                self.assertEqual(run.size(), CLIENT)
            finally:
                run.close()
        finally:
            x.close()


def without_wayland_plugin(tmp):
    """The command line that starts the program where Qt finds no Wayland platform plugin, as
    where Debian's qt6-wayland is not installed: in a mount namespace of its own, Qt's platform
    plugin folder shows a copy of itself without the Wayland plugins. None where no mount
    namespace can be made here."""
    plugins = subprocess.run(["qtpaths6", "-query", "QT_INSTALL_PLUGINS"], capture_output=True,
                             text=True, check=True).stdout.strip()
    platforms = os.path.join(plugins, "platforms")
    copy = os.path.join(tmp, "platforms-without-wayland")
    if not os.path.isdir(copy):
        os.makedirs(copy)
        for name in os.listdir(platforms):
            if not name.startswith("libqwayland"):
                shutil.copy(os.path.join(platforms, name), copy)
    for unshare in (["unshare", "--mount"], ["unshare", "--map-root-user", "--mount"]):
        if subprocess.run([*unshare, "true"], capture_output=True).returncode == 0:
            return [*unshare, "--", "sh", "-c", 'mount --bind "$1" "$2" && shift 2 && exec "$@"',
                    "sh", copy, platforms, BIN]
    return None


class WaylandTest(DesktopCase):
    """weston (drawing into a window on Xvfb, which gives it a pointer) with XWayland, and
    Debian's Qt Wayland backend installed."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        try:
            cls.runtime = os.path.join(cls.x.tmp, "wayland")
            os.makedirs(cls.runtime, mode=0o700)
            log = os.path.join(cls.runtime, "weston.log")
            cls.x.start_program(["weston", "--backend=x11-backend.so", "--width=1024",
                                 "--height=640", "--socket=wayland-0", "--idle-time=0",
                                 "--xwayland", f"--log={log}"],
                                env={"XDG_RUNTIME_DIR": cls.runtime})
            # weston names the X display it opened for XWayland.
            deadline = time.monotonic() + 20
            cls.xwayland = None
            while cls.xwayland is None:
                if time.monotonic() > deadline:
                    raise RuntimeError("weston did not start with XWayland")
                time.sleep(0.05)
                with open(log, encoding="utf-8", errors="replace") if os.path.exists(log) \
                        else open(os.devnull) as f:
                    for line in f:
                        if "xserver listening on display" in line:
                            cls.xwayland = line.split()[-1]
            cls.output = cls.weston_output()
        except BaseException:
            cls.x.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    @classmethod
    def weston_output(cls):
        """Where weston's output shows on the Xvfb screen: (x, y) of its top-left."""
        d = cls.x.d
        name, utf8 = d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            for w in cls.x.client_windows():
                title = w.get_full_property(name, utf8)
                if title is not None and title.value.startswith(b"Weston Compositor") and \
                        w.get_attributes().map_state == X.IsViewable:
                    return cls.x.root_position(w)
            time.sleep(0.05)
        raise RuntimeError("no weston window")

    def start(self, display, argv=(BIN,)):
        """The program with WAYLAND_DISPLAY set, DISPLAY as given, no platform chosen, Qt's
        plugins where Qt keeps them."""
        env = dict(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="wayland-0")
        if display:
            env["DISPLAY"] = display
        unset = ("QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH")
        proc = self.x.start_program(list(argv), env=env,
                                    unset=unset + (() if display else ("DISPLAY",)))
        self.addCleanup(self.stop, proc)
        return proc

    def stop(self, proc):
        self.x.stop(proc)
        # weston fades a closed window out: the next case must not see it.
        wait_for(lambda: self.client_area() is None, "the window to leave the screen", 10)

    def client_area(self):
        """The window's client area on the Xvfb screen: the box of the window's colour."""
        shot = self.x.screenshot(0, 0, self.x.width, self.x.height)
        xs, ys = [], []
        for j, row in enumerate(shot):
            for i, p in enumerate(row):
                if p == BG:
                    xs.append(i)
                    ys.append(j)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

    def wait_for_client_area(self, proc):
        """The client area once it shows and stays put (weston fades and slides windows in)."""
        def read():
            self.assertIsNone(proc.poll(), "the program ended")
            return self.client_area()
        return wait_until_still(read, "the window to show", STILL, ready=bool)[1]

    def test_with_both_displays_the_window_is_x11_on_xwayland(self):
        proc = self.start(self.xwayland)
        env = dict(self.x.env, DISPLAY=self.xwayland)

        def tree():
            """The program's window and its frame on XWayland, as xwininfo lists them."""
            out = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True,
                                 text=True).stdout.splitlines()
            for i, line in enumerate(out):
                if f'"{TITLE}"' in line:
                    geometry = lambda text: [int(v) for v in re.findall(r"-?\d+", text.split()[-2])]  # noqa: E731
                    return line.split()[0], geometry(out[i - 2]), geometry(line)
            return None
        wait_for(lambda: tree() is not None, "an X window of the program on XWayland", 20)
        box = self.wait_for_client_area(proc)
        window, (fw, fh, fx, fy), (cw, ch, cx, cy) = tree()
        # The X window is what shows, at its size: the program drew it through XWayland.
        self.assertEqual((cw, ch), CLIENT)
        self.assertEqual(box, (self.output[0] + fx + cx, self.output[1] + fy + cy) + CLIENT)
        # It asked for the place that centres its frame on the screen. weston's XWayland
        # manager has the last word: it centres windows by its own measure of the frame.
        hints = subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], env=env,
                               capture_output=True, text=True).stdout
        asked = [int(v) for v in re.search(r"user specified location: (-?\d+), (-?\d+)",
                                             hints).groups()]
        self.assertAlmostEqual(asked[0] - cx + fw / 2, 1024 / 2, delta=1)
        self.assertAlmostEqual(asked[1] - cy + fh / 2, 640 / 2, delta=1)
        self.assertIsNone(proc.poll())

    def test_with_wayland_alone_a_maximise_and_a_press_leave_the_game_running(self):
        proc = self.start(None)
        box = self.wait_for_client_area(proc)
        left, top, width, height = box
        self.assertEqual((width, height), CLIENT)
        tile = lambda k: self.x.screenshot(left + layout.TILES[k][0],  # noqa: E731
                                           top + layout.TILES[k][1], *layout.TILES[k][2:])
        z = tile(25)
        # The maximise box of the title bar Qt draws on Wayland, 36 pixels left of the
        # client's right edge and 15 above its top. The window may be maximised for a moment
        # (the compositor sends a press to wherever the window is at that moment); it comes
        # back where it was, at its size, and the game goes on: a press on Z jumps it across
        # the slab.
        self.x.click(left + width - 36, top - 15)
        self.assertEqual(self.wait_for_client_area(proc), box)
        zx, zy = layout.centre(layout.TILES[25])
        self.x.click(left + zx, top + zy)
        wait_for(lambda: tile(27) == z, "Z to jump across the slab after the maximise box")
        self.assertEqual(self.wait_for_client_area(proc), box)
        self.assertIsNone(proc.poll())

    def test_with_wayland_alone_and_no_wayland_plugin_the_program_says_what_to_install(self):
        argv = without_wayland_plugin(self.x.tmp)
        if argv is None:
            self.skipTest("no mount namespace can be made here to hide Qt's Wayland plugin")
        proc = self.start(None, argv)
        # It ends on its own, with one line and a failure, not Qt's abort (a signal).
        self.assertEqual(proc.wait(timeout=60), 1)
        with open(self.x.program_logs[proc.pid], encoding="utf-8") as log:
            printed = log.read().splitlines()
        self.assertEqual(len(printed), 1, printed)
        self.assertIn("install the package qt6-wayland", printed[0])


if __name__ == "__main__":
    unittest.main()
