"""The screen reader Orca in a test's X session, its speech captured: what Orca says is what
its debug log lists as SPEECH OUTPUT; and a game played to the win at the pace of a player
who hears each key before the next.

Runs inside its own D-Bus session (`dbus-run-session`), where the accessibility bus starts
when Orca first asks for it. speech-dispatcher is the session's own (its socket, settings and
logs in the test's folder), speaking through espeak-ng into libao's null output; Orca runs
with its preferences and HOME in the test's folder.
"""
import os
import re
import threading
import unittest

import layout
from board import SOLVED, press
from keyboard import LETTER_KEYCODES, key, letter_key
from solver import solve
from waiting import wait_for
from xsession import XSession

SPEECHD_CONF = """AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogLevel 1
"""


class OrcaLog:
    """Orca's debug log, read as Orca writes it: what it said (its SPEECH OUTPUT lines, phrase
    by phrase), how many object events it has queued and taken from its queue, and how many
    name changes it has received (each makes it forget the name it had)."""

    def __init__(self, fd):
        self.phrases = []
        self.queued = self.dequeued = self.renamed = 0
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(fd,), daemon=True).start()

    def _read(self, fd):
        rest = b""
        while True:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return
            if not chunk:
                return
            *lines, rest = (rest + chunk).split(b"\n")
            with self._lock:
                for line in lines:
                    self._take(line.decode("utf-8", "replace"))

    def _take(self, line):
        said = re.search(r"SPEECH OUTPUT: '([^']*)'", line)
        if said:
            self.phrases.append(said.group(1))
        elif "EVENT MANAGER: Queueing " in line:
            self.queued += 1
        elif "EVENT MANAGER: Dequeued " in line:
            self.dequeued += 1
        elif "EVENT MANAGER: object:property-change:accessible-name for " in line:
            self.renamed += 1

    def spoken(self):
        with self._lock:
            return list(self.phrases)

    def renames(self):
        with self._lock:
            return self.renamed

    def idle(self):
        """Whether every object event Orca queued has been taken up."""
        with self._lock:
            return self.queued == self.dequeued


class OrcaSession:
    """An X session with Orca running and its speech captured, for a unittest.TestCase: the
    Qt window's test (tests/e2e/test_orca.py) and the page's (tests/web/test_orca_page.py)
    play in one each."""

    @classmethod
    def setUpClass(cls):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise unittest.SkipTest("needs a D-Bus session: run under dbus-run-session")
        cls.x = XSession()
        cls.orca = None
        try:
            cls.start_orca()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        # An Orca whose start-up or shut-down went wrong may ignore SIGTERM.
        if cls.orca is not None and cls.orca.poll() is None:
            cls.orca.kill()
            cls.orca.wait()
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
        cls.log = OrcaLog(master)
        cls.orca = x._spawn(["orca", "-u", os.path.join(home, "orca-prefs"), "--debug-file",
                             os.ttyname(terminal)], env=env)
        # Orca is ready once it has said it is.
        wait_for(cls.log.spoken, "Orca's first words", 30)
        cls.program_env = {"DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
                           "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def said(self, pattern, since=0):
        """Whether Orca has said a phrase that is `pattern` (since its `since`th), the full
        stop it may add aside."""
        return any(re.fullmatch(pattern + r"\.?", p) for p in self.log.spoken()[since:])

    def say_and_wait(self, keycode, phrase):
        """Presses a key and waits until Orca has said `phrase` after it: the pace of a player
        who hears each key before the next."""
        since = len(self.log.spoken())
        key(self.x.d, keycode)
        wait_for(lambda: phrase in self.log.spoken()[since:], f"Orca to say {phrase!r}")

    def play_to_the_win(self, board, read):
        """Plays the shuffled `board` to the win with letter keys, each key heard before the
        next (read() gives the board as the test sees it). Played faster than Orca can follow,
        every move's renamed tiles pile up in its queue, and past 100 queued events Orca 43
        drops the showing of anything but the focus: the win would go unsaid. Returns how many
        phrases Orca had said before the last key, the one that wins."""
        presses = solve(board)
        for cell in presses[:-1]:
            letter = chr(65 + board[cell])
            self.say_and_wait(LETTER_KEYCODES[letter], f"{letter.lower()} ")
            board = press(board, cell)
            wait_for(lambda: tuple(read()) == board, f"{letter} to move its tile")
        wait_for(self.log.idle, "Orca to take up every event of the game so far")
        self.assertFalse(self.said(".*" + re.escape(layout.MESSAGE) + ".*"),
                         "the win said before it happened")
        since = len(self.log.spoken())
        letter_key(self.x.d, chr(65 + board[presses[-1]]))
        wait_for(lambda: tuple(read()) == SOLVED, "the solved board")
        return since
