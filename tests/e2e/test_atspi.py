"""The game as a screen reader meets it: over the real AT-SPI bus, as Orca reads it.

Runs inside its own D-Bus session (`dbus-run-session`), which starts the accessibility bus
and its registry (at-spi2-core) when first asked; the program runs under Xvfb with openbox
and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, and the test reads and plays it through pyatspi.
"""
import functools
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from layout import BOARD_ROWS, CAPTION, MESSAGE, READING_ORDER, TILE_NAMES  # noqa: E402
from solver import solve  # noqa: E402
from xsession import XSession  # noqa: E402
import waiting  # noqa: E402

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

TITLE = CAPTION
BIN = os.environ.get("LEMVARO_BIN", "lemvaro")
# What each picture is called, as the program names it ("A".."Z", the slab's halves).
LETTERS = TILE_NAMES


def pump():
    """Delivers the AT-SPI events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def seconds(clock):
    """The seconds a clock's text ("MM:SS") shows."""
    minutes, rest = map(int, clock.split(":"))
    return 60 * minutes + rest


# The harness's wait, with the AT-SPI events delivered before every look.
wait_for = functools.partial(waiting.wait_for, timeout=20.0, before_each=pump)


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise unittest.SkipTest("needs a D-Bus session: run under dbus-run-session")
        cls.events = []
        pyatspi.Registry.registerEventListener(cls.events.append, "object:state-changed:showing")
        cls.x = XSession()
        cls.proc = cls.x.start_program([BIN], env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        cls.x.wait_for_window(TITLE, pid=cls.proc.pid)
        cls.frame = wait_for(cls.find_frame, "the window on the accessibility bus")

    @classmethod
    def tearDownClass(cls):
        pyatspi.Registry.deregisterEventListener(cls.events.append, "object:state-changed:showing")
        cls.x.close()

    @classmethod
    def find_frame(cls):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            try:
                if app.get_process_id() != cls.proc.pid:
                    continue
                # Every name asked of the program itself, not from a cache that the events
                # bring up to date one by one: a board read half-updated is no board.
                app.set_cache_mask(Atspi.Cache.NONE)
                return next((w for w in app if w is not None and w.name == TITLE), None)
            except GLib.Error:
                continue
        return None

    def children(self):
        return [self.frame.getChildAtIndex(i) for i in range(self.frame.childCount)]

    def table(self):
        """The board: the window's first part, a table."""
        return self.children()[0]

    def tiles(self):
        board = self.table()
        return [board.getChildAtIndex(i) for i in range(board.childCount)]

    def board(self):
        """The board as the tiles' names tell it, or None while a name is not a tile's."""
        names = [t.name for t in self.tiles()]
        return [LETTERS.index(n) for n in names] if all(n in LETTERS for n in names) else None

    def shuffled_board(self):
        """The board once a start has shuffled it. The button clicks a moment after its press
        action, and the tiles are read one by one, so a read can straddle the shuffle: only a
        board read twice alike is taken."""
        first = self.board()
        if first is None or first == list(range(28)) or sorted(first) != list(range(28)):
            return None
        return first if self.board() == first else None

    def child(self, name):
        return next(c for c in self.children() if c.name == name)

    def test_the_board_is_read_in_order_and_a_won_game_is_announced(self):
        # A frame whose parts come in reading order: the board first, then what stands under it.
        self.assertEqual(self.frame.getRole(), pyatspi.ROLE_FRAME)
        # What a reader hears of each part, and what it is, by the part's name in the order.
        heard = {"board": ("board", pyatspi.ROLE_TABLE),
                 "message": (MESSAGE, pyatspi.ROLE_NOTIFICATION),
                 "start": ("start", pyatspi.ROLE_PUSH_BUTTON),
                 "clock": ("00:00", pyatspi.ROLE_LABEL),
                 "credit": (None, pyatspi.ROLE_LABEL)}  # the credit, whatever it says
        parts = self.children()
        self.assertEqual(READING_ORDER[0], "board")
        self.assertEqual([(c.name if heard[part][0] else None, c.getRole())
                          for part, c in zip(READING_ORDER, parts)],
                         [heard[part] for part in READING_ORDER])
        self.assertEqual(len(parts), len(READING_ORDER))
        self.assertTrue(parts[-1].name)
        self.assertEqual([c.getIndexInParent() for c in parts], list(range(len(parts))))
        self.assertTrue(all(c.parent == self.frame for c in parts))

        # The board is a table of 4 rows of 7 cells; cell (r, c) is tile 7r + c, a button named
        # by what it shows, whose parent is the board.
        board = self.table()
        self.assertEqual(board.getRole(), pyatspi.ROLE_TABLE)
        table = board.queryTable()
        self.assertEqual((table.nRows, table.nColumns), (4, 7))
        self.assertEqual(table.nRows, BOARD_ROWS)
        tiles = self.tiles()
        self.assertEqual([t.name for t in tiles], LETTERS)
        self.assertTrue(all(t.getRole() == pyatspi.ROLE_PUSH_BUTTON for t in tiles))
        for k, tile in enumerate(tiles):
            r, c = divmod(k, 7)
            cell = table.getAccessibleAt(r, c)
            self.assertEqual(cell, tile)
            self.assertEqual((cell.name, cell.getIndexInParent()), (LETTERS[k], k))
            self.assertEqual(cell.parent, board)
            self.assertEqual((table.getRowAtIndex(k), table.getColumnAtIndex(k)), (r, c))
            self.assertEqual(table.getIndexAt(r, c), k)
        clock = self.child("00:00")
        self.assertEqual(clock.getRole(), pyatspi.ROLE_LABEL)
        message = self.child("Congratulations!")
        self.assertEqual(message.getRole(), pyatspi.ROLE_NOTIFICATION)
        self.assertFalse(message.getState().contains(pyatspi.STATE_SHOWING))

        # Names follow a move: Z jumps over the slab, and back.
        tiles[25].queryAction().doAction(0)
        wait_for(lambda: [t.name for t in self.tiles()[25:]] ==
                 [LETTERS[26], LETTERS[27], "Z"], "Z's jump to be told")
        tiles[27].queryAction().doAction(0)
        wait_for(lambda: self.board() == list(range(28)), "Z back in its place")

        # A game: start it, read the shuffled board from the names, solve it with presses.
        start = self.child("start")
        self.assertEqual(start.getRole(), pyatspi.ROLE_PUSH_BUTTON)
        clicked = time.monotonic()
        start.queryAction().doAction(0)
        shuffled = wait_for(self.shuffled_board, "a shuffled board")
        started = time.monotonic()  # the game started between the press and now
        # The clock has started from zero and counts on, a later second each time it is
        # told, and never more seconds than have passed. Which second is told first is the
        # machine's: a clock that counts the time since the start goes from 00:00 to 00:02
        # where its first tick comes late.
        name, told = "00:00", 0
        for _ in range(2):
            name = wait_for(lambda last=name: (n := clock.name) != last and n,
                            "the clock to count on")
            self.assertGreater(seconds(name), told, f"{name}: not a later second")
            told = seconds(name)
            self.assertLessEqual(told, time.monotonic() - clicked + 1, f"{name}: ahead")
        # It keeps up with the time since the start, give or take a second: on a busy
        # machine a late tick catches up, a clock that loses seconds never does.
        # (The time is read before the clock, in the clock's favour.)
        wait_for(lambda: time.monotonic() - started - 1 <= seconds(clock.name),
                 lambda: f"the clock to keep up with the time since the start: {clock.name} "
                 f"after {time.monotonic() - started:.1f} s")
        presses = solve(shuffled)
        del self.events[:]
        for x in presses:
            tiles[x].queryAction().doAction(0)
        wait_for(lambda: self.board() == list(range(28)), "the solved board")
        # The message is a notification that became showing, and the listener heard it.
        wait_for(lambda: message.getState().contains(pyatspi.STATE_SHOWING),
                 "the message to be showing")
        wait_for(lambda: any(e.source is not None and e.source.getRole() == pyatspi.ROLE_NOTIFICATION
                             and e.source.name == MESSAGE and e.detail1 == 1
                             for e in self.events), "the notification's showing event")
        # Before the last press nothing was announced.
        shown = [e for e in self.events if e.source is not None and
                  e.source.getRole() == pyatspi.ROLE_NOTIFICATION]
        self.assertEqual(len(shown), 1)


if __name__ == "__main__":
    unittest.main()
