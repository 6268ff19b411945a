"""The game with the screen reader Orca (its session and speech capture: tests/support/orca.py).
The program runs under Xvfb with openbox; a game is played with real keys, by keycode through
XTest.
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from board import ScreenBoard, wait_for_shuffle  # noqa: E402
from keyboard import SPACE  # noqa: E402
from orca import OrcaSession  # noqa: E402
from waiting import wait_for  # noqa: E402
import layout  # noqa: E402

BIN = os.environ.get("LEMVARO_BIN", "lemvaro")
TOOL = os.environ.get("LEMVARO_ASSETS_TOOL", "lemvaro_assets_tool")


class OrcaTest(OrcaSession, unittest.TestCase):

    def test_orca_says_the_window_the_button_and_the_win(self):
        x = self.x
        proc = x.start_program([BIN], env=self.program_env)
        window = x.wait_for_window(layout.CAPTION, pid=proc.pid)
        # The caption as it is, leading blank and all, and the button that has the focus.
        wait_for(lambda: self.said(re.escape(layout.CAPTION) + " frame") and
                 self.said("start push button"), "Orca to name the window and the button", 30)
        left, top = x.root_position(window)
        screen = ScreenBoard(TOOL, x.root)
        self.say_and_wait(SPACE, "space ")
        board = wait_for_shuffle(lambda: screen.read(left, top))
        since = self.play_to_the_win(board, lambda: screen.read(left, top))
        wait_for(lambda: self.said("(notification )?" + re.escape(layout.MESSAGE), since),
                 "Orca to say the win", 20)


if __name__ == "__main__":
    unittest.main()
