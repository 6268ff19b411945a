"""The built program under Xvfb with openbox, driven by real X input events.

Each test starts the program afresh and reads the screen back with XGetImage.
LEMVARO_BIN names the program, LEMVARO_ASSETS_TOOL the tool that draws the reference
pictures. Run by CTest; by hand: LEMVARO_BIN=... LEMVARO_ASSETS_TOOL=... python3 -m unittest
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, Xatom
from Xlib.ext import xtest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from keyboard import LETTER_KEYCODES as K, RETURN, SPACE, key  # noqa: E402
from ppm import read_ppm  # noqa: E402
from waiting import STILL, holds_for, wait_for, wait_until_still  # noqa: E402
from solver import press, solve  # noqa: E402
from xkbbell import BellCounter  # noqa: E402
from xsession import WINE, XSession, launch_env, launched  # noqa: E402
import layout  # noqa: E402

TITLE = layout.CAPTION
RED = layout.MESSAGE_RED
BIN = os.environ.get("LEMVARO_BIN", "lemvaro")
TOOL = os.environ.get("LEMVARO_ASSETS_TOOL", "")
BG = layout.BACKGROUND


def read_rows(path):
    """A PPM file's pixels as rows of (r, g, b)."""
    w, h, pixels = read_ppm(path)
    return [[tuple(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


def reference_pictures(ratio):
    """The 28 tile pictures as the program draws them, at a device pixel ratio."""
    out = tempfile.mkdtemp(prefix="lemvaro-tiles-")
    env = dict(launch_env(), QT_QPA_PLATFORM="offscreen")
    subprocess.run(launched([TOOL, "--tiles", out, str(ratio)]), check=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [read_rows(os.path.join(out, f"tile-{v}.ppm")) for v in range(28)]


class ProgramTest(unittest.TestCase):
    scale = None  # the desktop scaling (QT_SCALE_FACTOR, or Wine's DPI), or None for 1:1

    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        # Wine scales by its DPI setting; Qt by QT_SCALE_FACTOR, set for each start below.
        cls.x.set_scale(cls.scale or 1)
        cls.pictures = reference_pictures(cls.scale or 1)

    @classmethod
    def tearDownClass(cls):
        # Wine keeps the scaling in the run's prefix, which the suites after this one share.
        if cls.scale:
            cls.x.set_scale(1)
        cls.x.close()

    def setUp(self):
        self.open()

    def open(self, args=()):
        """Starts the program (with these command-line arguments) and waits for its window."""
        env = {"QT_SCALE_FACTOR": str(self.scale)} if self.scale else {}
        self.proc = self.x.start_program([BIN, *args], env=env)
        self.window = self.x.wait_for_window(TITLE, pid=self.proc.pid)
        self.first_position, (self.left, self.top) = wait_until_still(
            lambda: self.x.root_position(self.window), "the window to settle with its board drawn",
            STILL, ready=lambda at: self.tile_value(0, at) == 0)

    def tearDown(self):
        self.close()

    def wait_for_keyboard(self):
        wait_for(lambda: self.x.has_keyboard(self.window), "the window to take the keyboard")

    def close(self):
        self.x.stop(self.proc)

    def ratio(self):
        return self.scale or 1


    def device(self, n):
        """A length in logical pixels, in device pixels: halves round up, as the toolkits do."""
        return int(n * self.ratio() + 0.5)

    def grab(self, x, y, w, h, at=None):
        """Client-area logical rectangle, in device pixels (of the client area at `at`, or
        where the window is)."""
        left, top = at or (self.left, self.top)
        return self.x.screenshot(left + self.device(x), top + self.device(y),
                                 self.device(w), self.device(h))

    def tile_value(self, k, at=None):
        """The picture tile k shows, or None when it matches none."""
        shot = self.grab(*layout.TILES[k], at=at)
        for v, picture in enumerate(self.pictures):
            if shot == picture:
                return v
        return None

    def board(self):
        return [self.tile_value(k) for k in range(28)]

    def click_cell(self, k, button=1):
        r = self.ratio()
        x, y = layout.centre(layout.TILES[k])
        self.x.click(self.left + round(x * r), self.top + round(y * r), button)

    def quick_press(self, k):
        """A click on cell k through XTest, with no pause: for long runs of presses."""
        r, d = self.ratio(), self.x.d
        x, y = layout.centre(layout.TILES[k])
        xtest.fake_input(d, X.MotionNotify, x=self.left + round(x * r), y=self.top + round(y * r))
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
        d.sync()

    def fence(self, board, what):
        """Shows that the input sent before did nothing to `board`: a press that moves a
        tile follows it, and the screen must come to show that press alone."""
        k = next(k for k in range(28) if press(board, k) != list(board))
        self.click_cell(k)
        after = press(board, k)
        wait_for(lambda: self.board() == after, f"a press alone to show after {what}")

    # Every scale: the outer frame is centred, in the screen's own pixels.
    def test_outer_frame_is_centred_on_the_screen(self):
        if WINE and self.ratio() != 1:
            self.skipTest("a Windows program centres the frame Windows would draw, whose title bar "
                          "grows with the DPI; openbox's frame under Wine stays 20 pixels high")
        left, right, top, bottom = self.x.frame_extents(self.window)
        geometry = self.window.get_geometry()
        outer_w = geometry.width + left + right
        outer_h = geometry.height + top + bottom
        outer_x, outer_y = self.left - left, self.top - top
        self.assertAlmostEqual(outer_x + outer_w / 2, self.x.width / 2, delta=1)
        self.assertAlmostEqual(outer_y + outer_h / 2, self.x.height / 2, delta=1)
        # Placed there from the start: no jump once the frame appeared.
        self.assertEqual(self.first_position, (self.left, self.top))


class WindowTest(ProgramTest):
    def test_toolkit_options_change_nothing(self):
        # The program reads no command line, so the toolkit's own options do nothing: the
        # window opens in the same place, with the same size and the same pixels.
        place = (self.left, self.top)
        size = self.window.get_geometry()
        client = self.grab(0, 0, layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT)
        self.close()
        for args in (["-reverse"], ["-platform", "offscreen"], ["-style", "windows"],
                     ["-qwindowgeometry", "10x10+0+0"]):
            with self.subTest(args=args):
                self.open(args)
                try:
                    self.assertEqual((self.left, self.top), place)
                    geometry = self.window.get_geometry()
                    self.assertEqual((geometry.width, geometry.height), (size.width, size.height))
                    self.assertTrue(
                        client == self.grab(0, 0, layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT),
                        "the window looks different")
                finally:
                    self.close()
        self.open()  # for tearDown

    def test_size_is_fixed_and_no_maximise_is_offered(self):
        hints = self.window.get_wm_normal_hints()
        client = (layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT)
        self.assertEqual((hints.min_width, hints.min_height), client)
        self.assertEqual((hints.max_width, hints.max_height), client)
        d = self.x.d
        allowed = self.window.get_full_property(d.intern_atom("_NET_WM_ALLOWED_ACTIONS"), Xatom.ATOM)
        names = {d.get_atom_name(a) for a in allowed.value}
        self.assertIn("_NET_WM_ACTION_MINIMIZE", names)
        self.assertIn("_NET_WM_ACTION_CLOSE", names)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_HORZ", names)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_VERT", names)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", names)
        # Asking the window manager to maximise changes nothing, once it has handled the
        # request.
        self.x.ask_state(self.window, 1, "_NET_WM_STATE_MAXIMIZED_VERT",
                         "_NET_WM_STATE_MAXIMIZED_HORZ")
        self.x.wm_fence(self.window)
        geometry = self.window.get_geometry()
        self.assertEqual((geometry.width, geometry.height), client)

    def test_a_maximised_start_opens_the_normal_window(self):
        if not WINE:
            self.skipTest("a shortcut's \"Run: Maximized\" is Windows' own")
        self.close()
        # As a shortcut set to "Run: Maximized" starts it: SW_SHOWMAXIMIZED in its start-up
        # information. start.exe returns once the program runs; it is closed as a user would.
        self.proc = self.x.start_program(["start", "/max", "/unix", BIN])  # for tearDown
        window = self.x.wait_for_window(TITLE)
        self.addCleanup(self.x.close_window, window)
        self.left, self.top = self.x.root_position(window)
        wait_for(lambda: self.tile_value(0) == 0, "the solved board")
        geometry = window.get_geometry()
        self.assertEqual((geometry.width, geometry.height),
                         (layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT))
        names = self.x.wm_state(window)
        self.assertNotIn("_NET_WM_STATE_MAXIMIZED_VERT", names)
        self.assertNotIn("_NET_WM_STATE_MAXIMIZED_HORZ", names)

    def test_opens_with_the_solved_board_and_clock_at_zero(self):
        self.assertEqual(self.board(), list(range(28)))
        # The message is hidden: its place shows the window's colour.
        message = self.grab(*layout.MESSAGE_PLACE)
        self.assertTrue(all(p == BG for row in message for p in row))

    def test_every_button_and_a_double_click_press_tiles(self):
        # Z jumps right and back, a press each: left, middle, right, back and forward buttons.
        for i, button in enumerate((1, 2, 3, 8, 9, 1)):
            with self.subTest(button=button):
                cell, to = (25, 27) if i % 2 == 0 else (27, 25)
                self.click_cell(cell, button=button)
                wait_for(lambda: self.tile_value(to) == 25, f"Z to jump to cell {to}")
        self.assertEqual(self.board(), list(range(28)))
        # Two quick presses 3 pixels apart, across the edge between Z's cell and S's above
        # it: the toolkit may take them for a double-click, and each is a press. Z jumps
        # right, then S and T come down into the slab's place.
        x, edge = layout.centre(layout.TILES[25])[0], layout.TILES[25][1]
        d = self.x.d
        for y in (edge + 1, edge - 2):
            xtest.fake_input(d, X.MotionNotify, x=self.left + x, y=self.top + y)
            xtest.fake_input(d, X.ButtonPress, 1)
            xtest.fake_input(d, X.ButtonRelease, 1)
        xtest.fake_input(d, X.MotionNotify, x=3, y=3)
        d.sync()
        both = press(press(list(range(28)), 25), 18)
        wait_for(lambda: self.board() == both, "Z to jump right, then S and T to come down")
        # A click between the tiles' edge and the window's does nothing.
        self.x.click(self.left + 20, self.top + 100)
        self.fence(both, "the click beside the tiles")

    def test_space_and_return_start_a_game(self):
        # Physical keys: Space and Return. "start" holds the focus.
        self.wait_for_keyboard()
        for keycode in (SPACE, RETURN):
            with self.subTest(keycode=keycode):
                before = self.board()
                key(self.x.d, keycode)
                wait_for(lambda: None not in (b := self.board()) and b != before
                         and sorted(b) == list(range(28)), "a shuffled board")

    def test_typing_letters_moves_their_tiles(self):
        # Physical keys of a US keyboard.
        self.wait_for_keyboard()
        d = self.x.d
        solved = list(range(28))
        key(d, K["T"])
        wait_for(lambda: self.board() == press(solved, 19), "T and U to go down")
        # Shift makes no difference; keys for letters that cannot move do nothing: A's key,
        # then T's, leave the board as T's alone would.
        key(d, K["A"], ("shift",))
        key(d, K["T"], ("shift",))
        wait_for(lambda: self.board() == solved, "T and U to come back up with Shift held")
        # Caps Lock on: the letter keys still press their tiles.
        key(d, K["Z"], ("caps",))
        wait_for(lambda: self.board() == press(solved, 25), "Z to jump right with Caps Lock on")

    def test_letter_keys_are_physical_keys_on_a_russian_layout(self):
        # The key Z on a US keyboard is Я on a Russian one.
        self.addCleanup(subprocess.run, ["setxkbmap", "-layout", "us"], env=self.x.env,
                        check=True)
        subprocess.run(["setxkbmap", "-layout", "ru"], env=self.x.env, check=True)
        self.wait_for_keyboard()
        d = self.x.d
        key(d, K["Z"])
        wait_for(lambda: self.tile_value(27) == 25, "Z to jump right")
        key(d, K["Z"], ("shift",))
        wait_for(lambda: self.tile_value(25) == 25, "Z to jump back with Shift")

    def test_start_shuffles_and_the_clock_counts_the_seconds_since(self):
        clock = lambda: self.grab(*layout.CLOCK_PLACE)  # noqa: E731
        zero = clock()
        start_x, start_y = layout.centre(layout.START_PLACE)
        clicked = time.monotonic()
        self.x.click(self.left + start_x, self.top + start_y)
        # Every tile drawn again (Wine copies the tiles to the screen one by one).
        wait_for(lambda: None not in (b := self.board()) and b != list(range(28)),
                 "a shuffled board")
        self.assertEqual(sorted(self.board()), list(range(28)))
        # The clock counts on: each new picture is a second not shown before, and there are
        # never more of them than seconds since the click. How far the screen is behind is
        # the machine's: a busy one repaints late, and the clock, counted from the time since
        # the start, then skips a second's picture (the middle's tests pass it the times). A
        # picture counts once read twice alike: Wine copies a repaint to the screen in
        # batches, and a read between two is no second shown.
        seen = [zero]

        def new_second():
            now = clock()
            return now if now != seen[-1] and clock() == now else None

        for _ in range(3):
            now = wait_for(new_second, "the clock to count on")
            read = time.monotonic()
            if now in seen:
                self.fail(f"a second shown again: picture {seen.index(now)} of {len(seen)} seen")
            seen.append(now)
            self.assertLessEqual(len(seen) - 1, read - clicked + 1, "the clock ahead of the game")

    def test_a_won_game_shows_the_message_beeps_and_stops_the_clock(self):
        bells = BellCounter(self.x.name)
        self.addCleanup(bells.close)
        clock = lambda: self.grab(*layout.CLOCK_PLACE)  # noqa: E731
        message = lambda: self.grab(*layout.MESSAGE_PLACE)  # noqa: E731
        start_x, start_y = layout.centre(layout.START_PLACE)
        self.x.click(self.left + start_x, self.top + start_y)
        wait_for(lambda: None not in (b := self.board()) and b != list(range(28)),
                      "a shuffled board")
        shuffled = self.board()
        presses = solve(shuffled)
        # Every press but the last: the board is one move from order and nothing has rung.
        almost = shuffled
        for k in presses[:-1]:
            self.quick_press(k)
            almost = press(almost, k)
        wait_for(lambda: self.board() == almost, "the board one press from order",
                      timeout=60)
        self.assertEqual(bells.poll(), 0)
        self.assertTrue(all(p == BG for row in message() for p in row))
        self.quick_press(presses[-1])
        wait_for(lambda: self.board() == list(range(28)), "the board in order")
        wait_for(lambda: bells.poll() >= 1, "the bell", timeout=5)
        wait_for(lambda: sum(p == RED for row in message() for p in row) > 50,
                      "\"Congratulations!\" in red")
        # The clock has stopped: it reads the same for two ticks and more, and no second bell
        # rang.
        stopped = clock()
        holds_for(lambda: clock() == stopped, "the stopped clock", 2.25 * layout.TICK)
        self.assertEqual(bells.poll(), 1)


class HighDensityTest(ProgramTest):
    """QT_SCALE_FACTOR=2: the window twice the size, the pictures drawn at twice the density.

    Each tile on screen must equal the picture drawn at that density pixel for pixel, which
    a 1x picture scaled up never does."""
    scale = 2
    size = (2 * layout.CLIENT_WIDTH, 2 * layout.CLIENT_HEIGHT)

    def test_window_is_scaled_with_pictures_drawn_for_it(self):
        geometry = self.window.get_geometry()
        self.assertEqual((geometry.width, geometry.height), self.size)
        self.assertEqual(self.board(), list(range(28)))
        self.click_cell(25)
        wait_for(lambda: self.tile_value(27) == 25, "Z to jump right")
        # The clock's text is drawn larger too: its ink spans the scale's times the rows it
        # spans at 1:1, in whatever face this machine gives it (a row less at 1:1 allowed for
        # where the face's hinting rounds).
        scaled = self.clock_ink_rows()
        self.close()
        self.scale, self.pictures = None, reference_pictures(1)  # this start alone at 1:1
        self.x.set_scale(1)
        try:
            self.open()
            plain = self.clock_ink_rows()
            self.close()
        finally:
            del self.scale, self.pictures
            self.x.set_scale(self.scale)
            self.open()  # for tearDown
        self.assertGreaterEqual(scaled, round((plain - 1) * self.scale), (scaled, plain))

    def clock_ink_rows(self):
        clock = self.grab(*layout.CLOCK_PLACE)
        return len([y for y, row in enumerate(clock) if any(p != BG for p in row)])


class HighDensity15Test(HighDensityTest):
    scale = 1.5
    size = (round(1.5 * layout.CLIENT_WIDTH), round(1.5 * layout.CLIENT_HEIGHT))


class HighDensity125Test(HighDensityTest):
    """125 %, the scaling many laptops ship with: the board's rows fall on half pixels."""
    scale = 1.25
    size = (int(1.25 * layout.CLIENT_WIDTH + 0.5), int(1.25 * layout.CLIENT_HEIGHT + 0.5))


def save_screenshot(path):
    """Writes a picture of the window, frame included, in mid-game."""
    x = XSession()
    try:
        proc = x.start_program([BIN])
        window = x.wait_for_window(TITLE, pid=proc.pid)
        _, (left, top) = wait_until_still(lambda: x.root_position(window), "the window to settle",
                                          STILL)
        clock = lambda: x.screenshot(left + layout.CLOCK_PLACE[0], top + layout.CLOCK_PLACE[1],  # noqa: E731
                                     *layout.CLOCK_PLACE[2:])
        zero = clock()
        start_x, start_y = layout.centre(layout.START_PLACE)
        x.click(left + start_x, top + start_y)
        # Two seconds into the game, just after the clock showed the second: the picture is
        # taken well before the next.
        for _ in range(2):
            shown = clock()
            wait_for(lambda: clock() not in (shown, zero), "the clock to count a second",
                     timeout=5 * layout.TICK)
        fl, fr, ft, fb = x.frame_extents(window)
        g = window.get_geometry()
        x.save_png(path, left - fl, top - ft, g.width + fl + fr, g.height + ft + fb)
    finally:
        x.close()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--screenshot":
        save_screenshot(sys.argv[2])
    else:
        unittest.main()
