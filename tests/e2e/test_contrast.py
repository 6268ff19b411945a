"""The Qt window with GNOME's high-contrast setting, given to the program alone through
GSettings' keyfile backend in the test's own configuration folder, switched on and off while a
game runs. What is measured is the screen's pixels: every text and every capital against what
is behind it, by WCAG's contrast ratio."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from test_window import BG, BIN, TITLE, ProgramTest  # noqa: E402
from waiting import STILL, wait_for, wait_until_still  # noqa: E402
from contrast import contrast, ground_and_ink  # noqa: E402
import layout  # noqa: E402


def inner(rows, margin):
    return [row[margin:-margin] for row in rows[margin:-margin]]


def letter_shape(picture):
    """Which pixels of a tile's face are nearer its capital's colour than the face's."""
    face = inner(picture, 6)
    ground, ink = ground_and_ink(face)
    return [sum((a - b) ** 2 for a, b in zip(p, ink)) < sum((a - b) ** 2 for a, b in zip(p, ground))
            for row in face for p in row]


class GnomeHighContrastTest(ProgramTest):
    test_outer_frame_is_centred_on_the_screen = None  # the window's own suite has it

    def setUp(self):
        self.config = tempfile.mkdtemp(prefix="lemvaro-gsettings-")
        self.set_high_contrast(True)
        super().setUp()

    def set_high_contrast(self, on):
        folder = os.path.join(self.config, "glib-2.0", "settings")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "keyfile")
        with open(path + ".new", "w", encoding="utf-8") as f:
            f.write(f"[org/gnome/desktop/a11y/interface]\nhigh-contrast={str(on).lower()}\n")
        os.replace(path + ".new", path)

    def open(self, args=()):
        env = {"GSETTINGS_BACKEND": "keyfile", "XDG_CONFIG_HOME": self.config}
        self.proc = self.x.start_program([BIN, *args], env=env, unset=("DBUS_SESSION_BUS_ADDRESS",))
        self.window = self.x.wait_for_window(TITLE, pid=self.proc.pid)
        self.first_position, (self.left, self.top) = wait_until_still(
            lambda: self.x.root_position(self.window), "the window to settle in high contrast",
            STILL, ready=lambda at: self.high_contrast(at))

    def high_contrast(self, at=None):
        # Left of the board, the window's own colour.
        return self.grab(2, 2, 1, 1, at)[0][0] != BG

    def standard_board(self):
        return [self.tile_value(k) for k in range(28)]

    def assert_readable(self, board):
        """Every text at 4.5:1 or more on what is behind it, each capital at 7:1 or more on
        its tile's face and in its own shape, and the slab's face 3:1 from a tile's."""
        for name, rect, margin in (("clock", layout.CLOCK_PLACE, 0), ("credit", layout.CREDIT_PLACE, 0),
                                   ("start", layout.START_PLACE, 4)):
            rows = self.grab(*rect)
            ground, ink = ground_and_ink(inner(rows, margin) if margin else rows)
            self.assertGreaterEqual(contrast(ground, ink), 4.5, f"{name}: {ink} on {ground}")
        shapes = [letter_shape(p) for p in self.pictures[:26]]
        faces = []
        for k, v in enumerate(board):
            picture = self.grab(*layout.TILES[k])
            ground, ink = ground_and_ink(inner(picture, 6))
            if v >= 26:
                slab_face = ground
                continue
            faces.append(ground)
            self.assertGreaterEqual(contrast(ground, ink), 7, f"tile {k}: {ink} on {ground}")
            shape = letter_shape(picture)
            nearest = min(range(26), key=lambda u: sum(a != b for a, b in zip(shape, shapes[u])))
            self.assertEqual(nearest, v, f"tile {k} shows another capital")
        for face in set(faces):
            self.assertGreaterEqual(contrast(face, slab_face), 3, "the slab looks like a tile")

    def test_the_setting_is_followed_while_a_game_runs(self):
        self.assert_readable(list(range(28)))
        self.x.click(self.left + layout.centre(layout.START_PLACE)[0],
                     self.top + layout.centre(layout.START_PLACE)[1])
        clock = self.grab(*layout.CLOCK_PLACE)
        wait_for(lambda: self.grab(*layout.CLOCK_PLACE) != clock, "the clock to count in high contrast")
        # Off: the game's own look, with the game going on.
        self.set_high_contrast(False)
        wait_for(lambda: None not in (b := self.standard_board()) and b != list(range(28)),
                 "the shuffled board in the standard look")
        board = self.standard_board()
        self.assertEqual(sorted(board), list(range(28)))
        # On again: the same board, readable.
        self.set_high_contrast(True)
        wait_for(self.high_contrast, "high contrast again")
        wait_for(lambda: self.grab(*layout.TILES[0])[6][6] != self.pictures[board[0]][6][6],
                 "the board drawn in high contrast")
        self.assert_readable(board)
        self.set_high_contrast(False)
        wait_for(lambda: self.standard_board() == board, "the same board back in the standard look")
        self.fence(board, "the looks changed")


if __name__ == "__main__":
    unittest.main()
