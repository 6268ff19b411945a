"""The window on the desktops people run: other window managers, desktop scaling, two
monitors, a small screen, and Wayland.

One X server per suite; each case starts the program afresh on it. The window is watched
from the moment it is mapped: it must be centred there, not moved there afterwards.
LEMVARO_BIN names the program.
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X
from Xlib.protocol import event as xevent

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession, free_display  # noqa: E402

TITLE = " Lemvaro 1.2"
BIN = os.environ.get("LEMVARO_BIN", "lemvaro")


class Run:
    """One start of the program: where its window was first mapped and where it settled."""

    def __init__(self, x, env=None):
        self.x = x
        self.proc = x.start_program([BIN], env=env)
        try:
            self.window = x.wait_for_window(TITLE, pid=self.proc.pid)
            self.first = x.root_position(self.window)
            self.position, still_since = self.first, time.monotonic()
            deadline = still_since + 10
            while time.monotonic() - still_since < 0.5:
                now = x.root_position(self.window)
                if now != self.position:
                    self.position, still_since = now, time.monotonic()
                if time.monotonic() > deadline:
                    raise TimeoutError("the window keeps moving")
                time.sleep(0.01)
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
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)
        self.x.procs.remove(self.proc)


class DesktopCase(unittest.TestCase):
    def wait_for(self, condition, what, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.02)
        self.fail(f"timed out waiting for {what}")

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
        cell = lambda k: (round((36 + 36 * (k % 7)) * ratio), round((30 + 36 * (k // 7)) * ratio),  # noqa: E731
                          round(36 * ratio), round(36 * ratio))
        z = run.pixels(*cell(25))
        self.assertNotEqual(z, run.pixels(*cell(27)))
        x, y, w, h = cell(25)
        self.x.click(run.position[0] + x + w // 2, run.position[1] + y + h // 2)
        self.wait_for(lambda: run.pixels(*cell(27)) == z, "Z to jump across the slab")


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
        self.assertEqual(self.run_.size(), (324, 298))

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
                         (324, 298, 324, 298))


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
                d = x.d
                state = d.intern_atom("_NET_WM_STATE")
                for names in (("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"),
                              ("_NET_WM_STATE_FULLSCREEN", 0)):
                    atoms = [d.intern_atom(n) if n else 0 for n in names]
                    msg = xevent.ClientMessage(window=run.window, client_type=state, data=(
                        32, [1, atoms[0], atoms[1], 1, 0]))
                    x.root.send_event(msg, event_mask=X.SubstructureRedirectMask |
                                      X.SubstructureNotifyMask)
                    d.sync()
                    # Whatever the manager did, the window is back at its size soon after.
                    time.sleep(0.5)
                    self.wait_for(lambda: run.size() == (324, 298), f"324 x 298 after {names[0]}")
                self.assertEqual(run.proc.poll(), None)
                run.position = x.root_position(run.window)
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
                    self.assertEqual(run.size(), (int(324 * ratio + 0.5), int(298 * ratio + 0.5)))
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
                self.assertEqual(run.size(), (324, 298))
            finally:
                run.close()
        finally:
            x.close()


if __name__ == "__main__":
    unittest.main()
