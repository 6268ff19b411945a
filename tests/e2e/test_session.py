"""Whole sessions of the built program under a tracer: what it touches and what it leaks.

A session opens the window, starts a game, presses tiles and letter keys, and closes the
window the way a window manager's close box does (WM_DELETE_WINDOW), so the program ends
by itself.
"""
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

from Xlib import X
from Xlib.protocol import event as xevent

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from board import SOLVED, ScreenBoard, press, press_letter  # noqa: E402
from keyboard import DIGIT_1, ESCAPE, LETTER_KEYCODES as K, key  # noqa: E402
from waiting import wait_for  # noqa: E402
from xsession import WINE, XSession  # noqa: E402
import layout  # noqa: E402

TITLE = layout.CAPTION
BIN = os.environ.get("LEMVARO_BIN", "lemvaro")
TOOL = os.environ.get("LEMVARO_ASSETS_TOOL", "")
# A sanitizer build: LeakSanitizer cannot run under a tracer, and valgrind cannot run it at all.
SANITIZED = os.environ.get("LEMVARO_SANITIZED") == "1"
ALLOCATOR = re.compile(r"(operator new|malloc|calloc|realloc|strdup|aligned_alloc|posix_memalign)\b")
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def play_and_close(x, proc, window_timeout=30, exit_timeout=60):
    # The program runs under a tracer here, so its window is the only one, whatever its pid.
    window = x.wait_for_window(TITLE, timeout=window_timeout)
    screen = ScreenBoard(TOOL, x.root)

    def board():
        return screen.read(*x.root_position(window))
    # A tracer slows the program down: each step waits for the board it brings.
    wait_for(lambda: board() == SOLVED, "the solved board", timeout=window_timeout)
    left, top = x.root_position(window)
    start_x, start_y = layout.centre(layout.START_PLACE)
    x.click(left + start_x, top + start_y)
    shuffled = wait_for(lambda: (b := board()) != SOLVED and None not in b and board() == b and b,
                        "a shuffled board", timeout=window_timeout)
    # Physical keys of a US keyboard: A, Shift+B, Z, T, U, 1, Escape; then presses on tiles.
    for keycode, modifiers in ((K["A"], ()), (K["B"], ("shift",)), (K["Z"], ()), (K["T"], ()),
                               (K["U"], ()), (DIGIT_1, ()), (ESCAPE, ())):
        key(x.d, keycode, modifiers)
    expected = shuffled
    for letter in "ABZTU":
        expected = press_letter(expected, letter)
    for cell in (0, 8, 19, 25, 27):
        cell_x, cell_y = layout.centre(layout.TILES[cell])
        x.click(left + cell_x, top + cell_y)
        expected = press(expected, cell)
    wait_for(lambda: board() == expected, "the board the keys and presses make",
             timeout=window_timeout)
    d = x.d
    close = xevent.ClientMessage(window=window, client_type=d.intern_atom("WM_PROTOCOLS"), data=(
        32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(close)
    d.sync()
    proc.wait(timeout=exit_timeout)
    x.procs.remove(proc)
    return proc.returncode


@unittest.skipIf(WINE, "strace and valgrind would watch Wine, not the program")
class PrivateDisplayTest(unittest.TestCase):
    """Each test gets its own X display, window manager and all."""

    def setUp(self):
        self.x = XSession()

    def tearDown(self):
        self.x.close()


class SessionTest(PrivateDisplayTest):
    def test_writes_no_file_and_opens_no_internet_socket(self):
        log = os.path.join(self.x.tmp, "trace")
        calls = ("openat,open,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,"
                 "truncate,socket,connect,bind,sendto")
        env = {"ASAN_OPTIONS": "detect_leaks=0"} if SANITIZED else {}
        proc = self.x.start_program(["strace", "-f", "-qq", "-o", log, "-e", f"trace={calls}", BIN],
                                    env=env)
        self.assertEqual(play_and_close(self.x, proc), 0)
        runtime = self.x.env["XDG_RUNTIME_DIR"]
        problems = []
        with open(log) as f:
            for line in f:
                call = line.split(None, 1)[1] if " " in line else line
                if call.startswith(("socket(", "connect(", "bind(", "sendto(")):
                    # The display and the desktop bus are local sockets; nothing else may open.
                    if "AF_UNIX" not in call and "AF_LOCAL" not in call and not call.startswith("sendto("):
                        problems.append(call)
                    continue
                writes = re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", call) or not call.startswith(("openat(", "open("))
                if not writes:
                    continue
                paths = re.findall(r'"([^"]*)"', call)
                # The one allowed exception: the toolkit checks (and would make) its runtime
                # folder, XDG_RUNTIME_DIR. /dev/null is no file of ours.
                if all(p == "/dev/null" or p.startswith(runtime) for p in paths):
                    continue
                problems.append(call)
        self.assertEqual(problems, [])


@unittest.skipIf(SANITIZED, "valgrind cannot run a sanitizer build; LeakSanitizer covers it")
class MemcheckTest(PrivateDisplayTest):
    def test_no_memory_definitely_lost_in_our_code(self):
        # One file per process: the toolkit forks a helper now and then.
        xml_file = os.path.join(self.x.tmp, "memcheck-%p.xml")
        proc = self.x.start_program([
            "valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
            "--xml=yes", f"--xml-file={xml_file}", "--num-callers=40", BIN])
        self.assertEqual(play_and_close(self.x, proc, window_timeout=120, exit_timeout=180), 0)
        ours = []
        errors = []
        for name in os.listdir(self.x.tmp):
            if name.startswith("memcheck-") and name.endswith(".xml"):
                errors += ET.parse(os.path.join(self.x.tmp, name)).getroot().iter("error")
        for error in errors:
            if error.findtext("kind") != "Leak_DefinitelyLost":
                continue
            # Ours when our code made the allocation itself: the first frame past the
            # allocator. Blocks the toolkit allocates for itself (its bus thread, say, left
            # running at exit) are its own, even when our call started it.
            frames = list(error.iter("frame"))
            caller = next((f for f in frames if not ALLOCATOR.match(f.findtext("fn") or "")), None)
            if caller is None:
                continue
            where = (caller.findtext("dir") or "") + "/" + (caller.findtext("file") or "")
            if where.startswith(SOURCE) or "lemvaro::" in (caller.findtext("fn") or ""):
                stack = [f"{f.findtext('fn')} ({f.findtext('file')}:{f.findtext('line')})"
                         for f in frames]
                ours.append("\n".join([error.findtext("xwhat/text") or ""] + stack))
        self.assertEqual(ours, [])


if __name__ == "__main__":
    unittest.main()
