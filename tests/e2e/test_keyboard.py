"""Letter keys on every keyboard layout, pressed as physical keys through XTest.

The layout is switched on the test's own X server with setxkbmap while the program runs; each
key is sent by its keycode, never by a keysym (given a keysym, the input tools remap a spare
keycode to it and so hide what a layout really does). The board on the screen shows what the
key meant.

Under Wine (LEMVARO_LAUNCHER=wine) the Windows build meets two limits of Wine's X11 keyboard:
it reads the virtual keys and scan codes once, from the layout the program starts in, and
follows a later switch only from the US layout (a program started on a Russian layout, or
switched there from French, gets no virtual key for the Cyrillic letters); and its ToUnicodeEx
adds the AltGr level of the last X key event to the state it is given, so AltGr would change
what the letter keys type, which Windows never does. There each layout is switched to from a
program started afresh on the US layout, once (setting it again is a switch, and not from
the US layout), and the AltGr rows are left out.
"""
import os
import subprocess
import sys
import unittest

from Xlib import X
from Xlib.ext import xtest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from board import SOLVED, ScreenBoard, press, press_letter  # noqa: E402
from keyboard import LETTER_KEYCODES, RETURN, SLASH, SPACE, key  # noqa: E402
from waiting import wait_for  # noqa: E402
from layout import CAPTION, CLOCK_PLACE, TILES, centre  # noqa: E402
from xsession import WINE, XSession  # noqa: E402

TITLE = CAPTION
BIN = os.environ.get("LEMVARO_BIN", "lemvaro")
TOOL = os.environ.get("LEMVARO_ASSETS_TOOL", "")
SANITIZED = os.environ.get("LEMVARO_SANITIZED") == "1"

# (layout, variant, keycode, modifiers, the letter the key means). A key is named by the letter
# a US keyboard has at its place (K). From the solved board the letters T, U and Z move; None
# means the key is no letter that moves there, although a US keyboard has T, U or Z at that
# place.
K = LETTER_KEYCODES
KEYS = [
    ("us", "", K["T"], (), "T"),
    ("us", "", K["Z"], ("shift",), "Z"),
    ("us", "", K["U"], ("ctrl",), "U"),
    ("us", "", K["Z"], ("alt",), "Z"),
    ("us", "", K["T"], ("caps",), "T"),
    ("fr", "", K["W"], (), "Z"),          # AZERTY's Z is a US keyboard's W
    ("fr", "", K["Z"], (), None),         # and its W is where a US keyboard has Z
    ("fr", "", K["W"], ("altgr",), "Z"),
    ("fr", "", K["U"], ("shift", "ctrl"), "U"),
    ("fr", "", K["T"], ("caps",), "T"),
    ("de", "", K["Y"], (), "Z"),          # QWERTZ
    ("de", "", K["Z"], (), None),         # Y
    ("de", "", K["Y"], ("altgr",), "Z"),
    ("de", "", K["T"], ("altgr", "shift"), "T"),
    ("de", "", K["U"], ("caps",), "U"),
    ("us", "dvorak", SLASH, (), "Z"),    # Dvorak's Z is on the US slash key
    ("us", "dvorak", K["K"], ("shift",), "T"),
    ("us", "dvorak", K["F"], ("ctrl",), "U"),
    ("us", "dvorak", K["Z"], (), None),   # ';'
    ("us", "dvorak", K["T"], (), None),   # Y
    ("ru", "", K["Z"], (), "Z"),          # Я: the US letter of the same key
    ("ru", "", K["T"], ("shift",), "T"),
    ("ru", "", K["U"], ("ctrl",), "U"),
    ("ru", "", K["Z"], ("alt",), "Z"),
    ("ru", "", K["T"], ("caps",), "T"),
    ("gr", "", K["Z"], (), "Z"),          # Ζ
    ("gr", "", K["U"], ("shift",), "U"),
    ("gr", "", K["T"], ("altgr",), "T"),
    ("gr", "", K["Z"], ("caps",), "Z"),
]
# The sanitizer build runs a few rows only, named by layout, variant, keycode and modifiers:
# the layouts' own letters, a key that means no letter, AltGr.
SANITIZER_ROWS = [
    ("us", "", K["Z"], ("shift",)),
    ("fr", "", K["W"], ()),
    ("fr", "", K["Z"], ()),
    ("de", "", K["Y"], ("altgr",)),
    ("us", "dvorak", SLASH, ()),
    ("us", "dvorak", K["Z"], ()),
    ("ru", "", K["Z"], ()),
    ("gr", "", K["T"], ("altgr",)),
]
REDUCED = [row for row in KEYS if row[:4] in SANITIZER_ROWS]
# A row renamed or dropped from KEYS must not drop out of the sanitizer's run unseen.
assert len(REDUCED) == len(SANITIZER_ROWS), "SANITIZER_ROWS names a row KEYS does not have"
ON_WINE = [row for row in KEYS if "altgr" not in row[3]]


class KeyboardTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession()
        cls.screen = ScreenBoard(TOOL, cls.x.root)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def setUp(self):
        self.start()

    def start(self):
        """The program afresh, on the US layout."""
        self.layout("us")
        self.proc = self.x.start_program([BIN])
        self.window = self.x.wait_for_window(TITLE, pid=self.proc.pid)
        wait_for(lambda: self.x.active_window() == self.window.id and
                 self.x.has_keyboard(self.window), "the window to take the keyboard")
        wait_for(lambda: self.board() == SOLVED, "the solved board on the screen")

    def tearDown(self):
        self.stop()

    def stop(self):
        # Closed as a user would first: a Windows program under Wine may outlive a SIGTERM,
        # which ends only the thread that takes it.
        if self.proc.poll() is None:
            self.x.close_window(self.window)
        self.x.stop(self.proc, timeout=20)

    def layout(self, layout, variant=""):
        argv = ["setxkbmap", "-layout", layout]
        if variant:
            argv += ["-variant", variant]
        subprocess.run(argv, env=self.x.env, check=True)

    def board(self):
        left, top = self.x.root_position(self.window)
        return self.screen.read(left, top)

    def show(self, expected, what):
        wait_for(lambda: self.board() == expected, what)

    def click(self, k):
        left, top = self.x.root_position(self.window)
        x, y = centre(TILES[k])
        self.x.click(left + x, top + y)

    def test_letter_keys_on_every_layout(self):
        rows = REDUCED if SANITIZED else ON_WINE if WINE else KEYS
        current = ("us", "")
        for layout, variant, keycode, modifiers, letter in rows:
            with self.subTest(layout=layout, variant=variant, keycode=keycode,
                              modifiers=modifiers, letter=letter):
                if (layout, variant) != current:
                    if WINE:
                        self.stop()
                        self.start()
                    self.layout(layout, variant)
                    current = (layout, variant)
                    # A fence: the server told the program of the new map before this click,
                    # so once the click shows, the program has the map.
                    self.click(25)
                    self.show(press(SOLVED, 25), "Z pressed after the switch")
                    self.click(27)
                    self.show(SOLVED, "the solved board after the switch")
                key(self.x.d, keycode, modifiers)
                if letter:
                    moved = press_letter(SOLVED, letter)
                    self.show(moved, f"{letter} to move")
                    # Its tile pressed with the mouse goes back.
                    self.click(moved.index(ord(letter) - 65))
                else:
                    # Z's tile pressed with the mouse after the key: had the key moved T, U or
                    # Z, the board would show something else now.
                    self.click(25)
                    self.show(press(SOLVED, 25), "Z pressed after the key")
                    self.click(27)
                self.show(SOLVED, "the solved board again")

    def test_a_held_key_repeats_its_press(self):
        # T goes down at the press; each repeat moves it up or down again.
        xtest.fake_input(self.x.d, X.KeyPress, K["T"])
        self.x.d.sync()
        try:
            t_down = press_letter(SOLVED, "T")
            self.show(t_down, "T to go down")
            self.show(SOLVED, "T to come back up while its key is held")
            self.show(t_down, "T to go down again while its key is held")
        finally:
            xtest.fake_input(self.x.d, X.KeyRelease, K["T"])
            self.x.d.sync()

    def test_alt_letter_then_a_letter_presses_both(self):
        # Alt with Z, then T alone, no mouse in between: a menu mode entered when Alt is let
        # go would swallow the T.
        key(self.x.d, K["Z"], ("alt",))
        key(self.x.d, K["T"])
        both = press_letter(press_letter(SOLVED, "Z"), "T")
        self.show(both, "Z to jump right, then T to go down")

    def test_space_and_return_start_a_game_on_a_russian_keyboard(self):
        self.layout("ru")
        before = SOLVED
        for keycode in (SPACE, RETURN):
            with self.subTest(keycode=keycode):
                key(self.x.d, keycode)
                # A new shuffle: every tile drawn, in another arrangement.
                before = wait_for(lambda: self.board_other_than(before), "a shuffled board",
                                  timeout=20)

    def test_a_held_return_starts_one_game(self):
        # Repeats begin well inside the first second of the game.
        subprocess.run(["xset", "r", "rate", "250", "30"], env=self.x.env, check=True)
        xtest.fake_input(self.x.d, X.KeyPress, RETURN)
        self.x.d.sync()
        try:
            shuffled = wait_for(lambda: self.board_other_than(SOLVED), "a shuffled board",
                                timeout=20)
            zero = self.clock()
            # A game started on a repeat would set the clock back to 00:00 again and again,
            # so it would never show a second while the key is held.
            wait_for(lambda: self.clock() != zero, "the clock to count a second", timeout=20)
            self.assertEqual(self.board(), shuffled)
        finally:
            xtest.fake_input(self.x.d, X.KeyRelease, RETURN)
            self.x.d.sync()

    def clock(self):
        left, top = self.x.root_position(self.window)
        x, y, w, h = CLOCK_PLACE
        return self.x.screenshot(left + x, top + y, w, h)

    def board_other_than(self, before):
        # Read twice alike: a read during the repaint after the shuffle is no board.
        board = self.board()
        if None in board or board == before:
            return None
        return board if self.board() == board else None


if __name__ == "__main__":
    unittest.main()
