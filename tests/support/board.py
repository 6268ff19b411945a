"""The board as the tests see it: the game's move rule on a board of values, and the screen
read back as a board (keys pressed through XTest are keyboard.py's).

Values are cell values: 0..25 the letters A..Z, 26 and 27 the slab's left and right halves.
"""
import os
import subprocess
import tempfile

from Xlib import X

import solver
from ppm import read_ppm
from layout import TILES
from waiting import wait_for
from xsession import launch_env, launched

SOLVED = tuple(range(28))


def press(cells, x):
    """The board after a press on cell x (the game's move rule)."""
    return tuple(solver.press(cells, x))


def press_letter(cells, letter):
    """The board after the key of `letter` ('A'..'Z')."""
    return press(cells, cells.index(ord(letter) - 65))


def wait_for_shuffle(read, timeout=10.0):
    """The first board read() gives that is whole (every tile shows a picture) and not the
    solved one: a game's shuffled board, once it is on the screen."""
    def shuffled(board):
        return board if None not in board and tuple(board) != SOLVED else None
    return wait_for(lambda: shuffled(read()), "a shuffled board", timeout)


class ScreenBoard:
    """Reads which picture each tile shows, from the screen's pixels."""

    def __init__(self, tool, root, ratio=1):
        self.root = root
        self.ratio = ratio  # the pictures drawn for this device pixel ratio
        out = tempfile.mkdtemp(prefix="lemvaro-tiles-")
        env = dict(launch_env(), QT_QPA_PLATFORM="offscreen")
        subprocess.run(launched([tool, "--tiles", out, str(ratio)]), check=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Each picture as the screen holds it: rows of BGRX pixels.
        self.value_of = {}
        for v in range(28):
            w, h, rgb = read_ppm(os.path.join(out, f"tile-{v}.ppm"))
            bgrx = bytearray()
            for i in range(0, len(rgb), 3):
                bgrx += bytes((rgb[i + 2], rgb[i + 1], rgb[i], 0))
            self.value_of[bytes(bgrx)] = v
            os.remove(os.path.join(out, f"tile-{v}.ppm"))
        os.rmdir(out)

    def read(self, left, top):
        """The board of the window whose client area is at (left, top) in screen pixels; None
        for a tile that shows no picture."""
        tiles = [tuple(round(v * self.ratio) for v in t) for t in TILES]
        left0, top0, size, _ = tiles[0]
        last = tiles[-1]
        width, height = last[0] + last[2] - left0, last[1] + last[3] - top0
        raw = self.root.get_image(left + left0, top + top0, width, height, X.ZPixmap,
                                  0xFFFFFFFF).data
        board = []
        for k in range(28):
            x0, y0 = tiles[k][0] - left0, tiles[k][1] - top0
            tile = bytearray()
            for y in range(y0, y0 + size):
                row = (y * width + x0) * 4
                tile += raw[row:row + size * 4]
            # The server's padding byte varies: compare colours only.
            for i in range(3, len(tile), 4):
                tile[i] = 0
            board.append(self.value_of.get(bytes(tile)))
        return tuple(board)
