"""A game on the page in Chromium with the screen reader Orca, as a blind player plays it:
Orca hands the letter keys to the page (its focus mode), not to its own browse mode, reads the
board as a table of rows, and says the win.

Chromium runs in a window (not headless) on the test's X display and accessibility bus, with
its page's accessibility tree forced on; Orca's session, speech capture and pace of play are the Qt
window's (tests/support/orca.py). Keys are real, by keycode through XTest; the board is read from the
tiles' names, as the screen reader has them, which the program's own names for the pictures
(the layout's TILE_NAMES) turn back into pictures. Run by CTest under dbus-run-session, with
LEMVARO_SITE and LEMVARO_LAYOUT as for the page's tests (page_fixture.py).
"""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))  # helpers every suite shares
from Xlib import X  # noqa: E402
from Xlib.ext import xtest  # noqa: E402
from board import wait_for_shuffle  # noqa: E402
from browser import Chromium  # noqa: E402
from keyboard import DOWN, INSERT, LETTER_KEYCODES, SPACE, key  # noqa: E402
from orca import OrcaSession  # noqa: E402
from waiting import STILL, wait_for, wait_until_still  # noqa: E402
import layout  # noqa: E402

SITE = os.environ.get("LEMVARO_SITE", "")
# The board as the tiles' names give it: the picture each cell shows (null for a name that is
# no picture's), from the pictures' names (arguments[0]).
BOARD = """const names = arguments[0];
return [...document.querySelectorAll('.tile')].map((t) => {
    const picture = names.indexOf(t.getAttribute('aria-label'));
    return picture < 0 ? null : picture;
});"""


class OrcaPageTest(OrcaSession, unittest.TestCase):
    def orca_key(self, keycode):
        """A key pressed with Orca's modifier, Insert."""
        xtest.fake_input(self.x.d, X.KeyPress, INSERT)
        key(self.x.d, keycode)
        xtest.fake_input(self.x.d, X.KeyRelease, INSERT)
        self.x.d.sync()

    def in_order(self, phrases, since):
        """Whether Orca has said phrases that are these patterns, in this order (others
        between them aside)."""
        said = iter(self.log.spoken()[since:])
        return all(any(re.fullmatch(p, q) for q in said) for p in phrases)

    def test_orca_plays_a_whole_game_on_the_page(self):
        x = self.x
        env = dict(x.env, ACCESSIBILITY_ENABLED="1", **self.program_env)
        browser = Chromium(SITE, headless=False, env=env, app=True)
        self.addCleanup(browser.close)
        browser.driver.get(browser.url)
        js = browser.driver.execute_script
        wait_for(lambda: js("return performance.getEntriesByName('lemvaro-board').length"),
                 "the game to be ready")
        window = x.wait_for_window(js("return document.title"))
        wait_for(lambda: x.has_keyboard(window), "the browser to have the keyboard")
        # Orca says the page's name as it opens; then start has the focus, in the panel,
        # which is an application: Orca hands the keys to the page (its focus mode).
        title = re.escape(js("return document.title").strip())
        wait_for(lambda: self.in_order(["Finished loading " + title + r"\.?"], 0),
                 lambda: f"Orca to say the page's name; it said {self.log.spoken()!r}", 30)
        loaded = next(i for i, p in enumerate(self.log.spoken())
                      if re.fullmatch("Finished loading " + title + r"\.?", p))
        wait_for(lambda: self.said("start push button", loaded) and self.said("Focus mode", loaded),
                 lambda: "Orca to name the button and take its focus mode after the page's name; "
                         f"it said {self.log.spoken()!r}", 30)
        renames = self.log.renames()
        self.say_and_wait(SPACE, "space ")

        def read():
            return js(BOARD, layout.TILE_NAMES)
        board = wait_for_shuffle(read)
        # Orca reads a name it has not heard changed as it was: the tiles' new names are in
        # its hands once it has taken up the changes and nothing more comes (under load it may
        # fold changes into fewer than one per renamed tile, so their count alone cannot say).
        wait_until_still(lambda: (self.log.renames(), self.log.idle()),
                         "Orca to hear the shuffled tiles' names", STILL, 20,
                         ready=lambda seen: seen[0] > renames and seen[1])
        # The board heard as a table of rows in Orca's browse mode (Insert+A), as a player
        # reads it: T goes to the table and says its first cell, Down reads the next row.
        # Insert+A again hands the keys back to the game.
        since = len(self.log.spoken())
        self.orca_key(LETTER_KEYCODES["A"])
        wait_for(lambda: self.said("Browse mode", since), "Orca's browse mode")
        key(x.d, LETTER_KEYCODES["T"])
        heard = [re.escape(f"{layout.TILE_NAMES[v]} push button clickable.") for v in board]
        wait_for(lambda: self.in_order(["table with 4 rows 7 columns", r"row 1\.", heard[0]],
                                       since),
                 lambda: f"Orca to say the table and its first cell; it said "
                         f"{self.log.spoken()[since:]!r}")
        key(x.d, DOWN)
        wait_for(lambda: self.in_order(heard[7:14], since), "Orca to say the board's second row")
        since = len(self.log.spoken())
        self.orca_key(LETTER_KEYCODES["A"])
        wait_for(lambda: self.said("Focus mode", since), "Orca's focus mode")
        # Each key heard before the next, as on the Qt window.
        since = self.play_to_the_win(tuple(board), read)
        wait_for(lambda: self.said(re.escape(layout.MESSAGE), since), "Orca to say the win", 20)


if __name__ == "__main__":
    unittest.main()
