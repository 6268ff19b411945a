"""The game with the screen reader Orca, its speech captured: what Orca says is what its
debug log lists as SPEECH OUTPUT.

Runs inside its own D-Bus session (`dbus-run-session`), where the accessibility bus starts
when Orca first asks for it. speech-dispatcher is the session's own (its socket, settings and
logs in the test's folder), speaking through espeak-ng into libao's null output; Orca runs
with its preferences and HOME in the test's folder. The program runs under Xvfb with openbox;
a game is played with real keys, by keycode through XTest.
"""
import os
import re
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board import SOLVED, ScreenBoard, key, press  # noqa: E402
from solver import solve  # noqa: E402
from waiting import wait_for  # noqa: E402
from xsession import XSession  # noqa: E402
import layout  # noqa: E402

BIN = os.environ.get("LEMVARO_BIN", "lemvaro")
TOOL = os.environ.get("LEMVARO_ASSETS_TOOL", "lemvaro_assets_tool")
LETTER_KEYCODES = dict(zip("QWERTYUIOPASDFGHJKLZXCVBNM",
                           list(range(24, 34)) + list(range(38, 47)) + list(range(52, 59))))
SPACE = 65

SPEECHD_CONF = """AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogLevel 1
"""


class OrcaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise unittest.SkipTest("needs a D-Bus session: run under dbus-run-session")
        cls.x = XSession()
        try:
            cls.start_orca()
        except BaseException:
            cls.x.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    @classmethod
    def start_orca(cls):
        x = cls.x
        home = os.path.join(x.tmp, "orca-home")
        conf = os.path.join(home, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        open(os.path.join(conf, "modules", "espeak-ng.conf"), "w").close()
        # libao writes nowhere: no sound server is needed, and none hangs the speech.
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        speech_socket = os.path.join(home, "speechd.sock")
        env = dict(x.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), GSETTINGS_BACKEND="memory",
                   DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"],
                   SPEECHD_ADDRESS=f"unix_socket:{speech_socket}")
        x._spawn(["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S",
                  speech_socket, "-C", conf, "-L", os.path.join(home, "speechd-log")], env=env)
        wait_for(lambda: os.path.exists(speech_socket), "speech-dispatcher's socket", 20)
        # The debug log goes to a terminal, which Orca writes line by line (to a file it
        # writes in blocks of 8 KiB, which lag behind what it said).
        master, terminal = os.openpty()
        cls.log_text = []
        threading.Thread(target=cls._read_log, args=(master,), daemon=True).start()
        cls.orca = x._spawn(["orca", "-u", os.path.join(home, "orca-prefs"), "--debug-file",
                             os.ttyname(terminal)], env=env)
        # Orca is ready once it has said it is.
        wait_for(lambda: cls.spoken(), "Orca's first words", 30)
        cls.program_env = {"DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
                           "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    @classmethod
    def _read_log(cls, master):
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            cls.log_text.append(chunk.decode("utf-8", "replace"))

    @classmethod
    def spoken(cls):
        """What Orca has said so far, phrase by phrase."""
        return re.findall(r"SPEECH OUTPUT: '([^']*)'", "".join(cls.log_text))

    def said(self, text, since=0):
        return any(text in phrase for phrase in self.spoken()[since:])

    def test_orca_says_the_window_the_button_and_the_win(self):
        x = self.x
        proc = x.start_program([BIN], env=self.program_env)
        window = x.wait_for_window(layout.CAPTION, pid=proc.pid)
        wait_for(lambda: self.said(layout.CAPTION.strip()) and self.said("start"),
                 "Orca to name the window and the start button", 30)
        self.assertTrue(any(re.search(r"Lemvaro 1\.2 frame", p) for p in self.spoken()),
                        self.spoken())
        self.assertTrue(any("start push button" in p for p in self.spoken()), self.spoken())
        left, top = x.root_position(window)
        screen = ScreenBoard(TOOL, x.root)
        key(x.d, SPACE)
        board = wait_for(lambda: (lambda b: b if None not in b and b != SOLVED else None)(
            screen.read(left, top)), "a shuffled board")
        presses = solve(board)
        for cell in presses[:-1]:
            key(x.d, LETTER_KEYCODES[chr(65 + board[cell])])
            board = press(board, cell)
        wait_for(lambda: screen.read(left, top) == board, "the board one press before the end")
        self.assertFalse(self.said("Congratulations"), "the win said before it happened")
        before = len(self.spoken())
        key(x.d, LETTER_KEYCODES[chr(65 + board[presses[-1]])])
        wait_for(lambda: screen.read(left, top) == SOLVED, "the solved board")
        wait_for(lambda: self.said("Congratulations!", before), "Orca to say the win", 20)


if __name__ == "__main__":
    unittest.main()
