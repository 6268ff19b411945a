"""The game on the desktops most players run: KDE Plasma's KWin and GNOME's mutter, as X11
window managers and as Wayland compositors at scale 1 and 2.

Each compositor draws into a window on an Xvfb, read back with XGetImage; XTest's clicks and
keys (by physical keycode) reach it as X input. The program runs with WAYLAND_DEBUG=1, whose
log says what its window asked of the compositor and what it was told. One row of a table is
one whole check of a desktop. LEMVARO_BIN names the program, LEMVARO_ASSETS_TOOL the tool
that draws the tile pictures the screen is compared with.
"""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from Xlib import Xatom  # noqa: E402

from board import SOLVED, ScreenBoard, press, wait_for_shuffle  # noqa: E402
from compositors import KWinWayland, MutterNested, SoundServer  # noqa: E402
from keyboard import LETTER_KEYCODES, SPACE, key  # noqa: E402
from solver import solve  # noqa: E402
from waiting import wait_for  # noqa: E402
from xsession import WindowManagerEnded, XSession  # noqa: E402
import layout  # noqa: E402
import test_desktops as desktops  # noqa: E402

BIN = os.environ.get("LEMVARO_BIN", "lemvaro")
TOOL = os.environ.get("LEMVARO_ASSETS_TOOL", "lemvaro_assets_tool")
CLIENT = (layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT)
BG = layout.BACKGROUND


class Run:
    """The program on a compositor, its Wayland conversation logged."""

    def __init__(self, x, compositor, env=None):
        self.x = x
        self.log_path = os.path.join(x.tmp, f"wayland-{len(x.procs)}.log")
        run_env = {k: v for k, v in x.env.items() if k != "QT_QPA_PLATFORM"}
        run_env.update(compositor.program_env(), WAYLAND_DEBUG="1", **(env or {}))
        with open(self.log_path, "w") as log:
            self.proc = subprocess.Popen([BIN], env=run_env, stdout=subprocess.DEVNULL,
                                         stderr=log)
        x.procs.append(self.proc)

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def close(self):
        self.x.stop(self.proc)


def client_box(x, size):
    """(left, top) of the window's client area on the Xvfb screen: the box of the window's
    colour `size` device pixels large; None while there is none."""
    raw = x.root.get_image(0, 0, x.width, x.height, 2, 0xFFFFFFFF).data  # ZPixmap, BGRX
    bg = bytes((BG[2], BG[1], BG[0]))
    stride = x.width * 4

    def bg_at(i, j):
        at = j * stride + i * 4
        return raw[at:at + 3] == bg
    for j in range(x.height - size[1] + 1):
        at = raw.find(bg, j * stride, (j + 1) * stride)
        while at >= 0 and at % 4:
            at = raw.find(bg, at + 1, (j + 1) * stride)
        if at < 0:
            continue
        i = (at - j * stride) // 4
        # The client's top row and left column are the window's colour, edge to edge.
        if i + size[0] <= x.width and all(bg_at(i + k, j) for k in (0, size[0] - 1)) and \
                all(bg_at(i, j + k) for k in range(0, size[1], 7)) and \
                (i + size[0] == x.width or not bg_at(i + size[0], j)):
            return i, j
    return None


def requests(log, name):
    """The arguments of every `name` request or event the log shows, as tuples of ints."""
    return [tuple(int(v) for v in re.findall(r"-?\d+", args))
            for args in re.findall(rf"{re.escape(name)}\(([^)]*)\)", log)]


class X11WindowManagersTest(desktops.DesktopCase):
    """mutter and kwin_x11 as the X11 window manager, one whole check a row: the frame centred
    (where it is first mapped, under mutter), the size fixed (min = max), a maximise neither
    offered nor done when asked, and a click moves a tile.

    Both composite: what shows on the screen is their copy of the window, which mutter on
    Xvfb at times leaves unrepainted for seconds; the board is read from the window itself."""

    def start(self, wm):
        """A new X server with `wm` and the program on it. A manager that ends as the program
        starts is the desktop failing, not the program: the start is tried once more on a new
        server, and said so."""
        for attempt in (1, 2):
            x = XSession(wm=wm)
            try:
                return x, desktops.Run(x)
            except WindowManagerEnded as ended:
                x.close()
                if attempt == 2:
                    raise
                print(f"\n{wm} ended as the program started ({ended}): the check starts again "
                      "on a new X server", file=sys.stderr)

    def check(self, wm, jumps):
        x, run = self.start(wm)
        self.x = x
        self.addCleanup(x.close)
        self.addCleanup(run.close)
        self.assertCentredOn(run, (0, 0, x.width, x.height), jump_allowed=jumps)
        self.assertEqual(run.size(), CLIENT)
        hints = run.window.get_wm_normal_hints()
        self.assertEqual((hints.min_width, hints.min_height, hints.max_width, hints.max_height),
                         CLIENT + CLIENT)
        prop = run.window.get_full_property(x.d.intern_atom("_NET_WM_ALLOWED_ACTIONS"),
                                            Xatom.ATOM)
        allowed = {x.d.get_atom_name(a) for a in (prop.value if prop else ())}
        self.assertIn("_NET_WM_ACTION_MOVE", allowed)
        self.assertFalse(allowed & {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                    "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN"}, allowed)
        # A pager's maximise request, handled once the manager has answered the next one.
        outer = run.outer()
        x.ask_state(run.window, 1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")
        x.wm_fence(run.window)
        self.assertFalse({n for n in x.wm_state(run.window) if "MAXIMIZED" in n})
        self.assertEqual((run.size(), run.outer()), (CLIENT, outer))
        # Z, beside the slab, jumps across it.
        window = ScreenBoard(TOOL, run.window)
        wait_for(lambda: window.read(0, 0) == SOLVED, "the board drawn")
        cx, cy = layout.centre(layout.TILES[25])
        x.click(run.position[0] + cx, run.position[1] + cy)
        wait_for(lambda: window.read(0, 0) == press(SOLVED, 25), "Z to jump across the slab")
        self.assertIsNone(run.proc.poll())

    def test_mutter(self):
        self.check("mutter", jumps=False)

    def test_kwin_x11(self):
        # KWin neither lists nor answers _NET_REQUEST_FRAME_EXTENTS: the program learns the
        # frame when KWin frames the window, and centres it then.
        self.check("kwin_x11", jumps=True)


class KdeTest(unittest.TestCase):
    """KDE Plasma's KWin as the Wayland compositor: it offers xdg-decoration, so the program
    is a native Wayland window, sharp at every scale; the min = max it declares with its first
    commit leaves the compositor nothing to maximise."""

    def check(self, scale, bell):
        x = XSession(wm=None)
        self.addCleanup(x.close)
        kwin = KWinWayland(x, scale)
        sound = SoundServer(x) if bell else None
        run = Run(x, kwin, sound.env if sound else None)
        self.addCleanup(run.close)
        size = tuple(v * scale for v in CLIENT)
        left, top = wait_for(lambda: client_box(x, size), "the window on KWin's output", 30)
        log = run.log()
        # Native Wayland: an xdg toplevel, drawn for the output's scale, no X window.
        self.assertIn(".get_toplevel(", log)
        self.assertIn(f"set_buffer_scale({scale})", log)
        # min = max from the first commit of the toplevel's surface on.
        surface = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)",
                            log).group(1)
        first_commit = log.index(f"wl_surface@{surface}.commit()")
        self.assertEqual(set(requests(log[:first_commit], "set_min_size")), {CLIENT})
        self.assertEqual(set(requests(log[:first_commit], "set_max_size")), {CLIENT})
        # Centred by KWin, left to right (its title bar is above the client).
        self.assertAlmostEqual(left + size[0] / 2, x.width / 2, delta=scale)
        # Sharp: the tiles on the screen are the pictures drawn for the scale, pixel for pixel.
        screen = ScreenBoard(TOOL, x.root, scale)
        self.assertEqual(screen.read(left, top), SOLVED)

        def centre(k):
            cx, cy = layout.centre(layout.TILES[k])
            return left + cx * scale, top + cy * scale
        # A double-click on the title bar, KWin's maximise: refused. Then a click on Z, beside
        # the slab, moves it; the Z key moves it back.
        x.xdotool("mousemove", str(left + size[0] // 2), str(top - 8 * scale))
        x.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        x.click(*centre(25))
        moved = press(SOLVED, 25)
        wait_for(lambda: screen.read(left, top) == moved, "Z to jump across the slab")
        key(x.d, LETTER_KEYCODES["Z"])
        wait_for(lambda: screen.read(left, top) == SOLVED, "Z's key to bring it back")
        if sound:
            self.check_a_win_is_heard(x, screen, left, top, sound)
        self.assertIsNone(run.proc.poll())
        # Never maximised or full screen: no such request, no other size asked or drawn.
        log = run.log()
        self.assertIsNone(re.search(r"\.(un)?set_(maximized|fullscreen)\(", log),
                          "a maximised or full-screen state asked for or left")
        sizes = {(int(w), int(h)) for w, h in
                 re.findall(r"xdg_toplevel@\d+\.configure\((\d+), (\d+)", log)}
        self.assertLessEqual(sizes, {(0, 0), CLIENT})
        buffers = dict(re.findall(r"create_buffer\(new id wl_buffer@(\d+), \d+, (\d+, \d+)", log))
        drawn = {buffers[b] for b in re.findall(rf"wl_surface@{surface}\.attach\(wl_buffer@(\d+)",
                                                log)}
        self.assertEqual(drawn, {f"{size[0]}, {size[1]}"})

    def check_a_win_is_heard(self, x, screen, left, top, sound):
        """A game started with Space and won with letter keys: silence until the last key,
        then the bell."""
        key(x.d, SPACE)
        board = wait_for_shuffle(lambda: screen.read(left, top))
        presses = solve(board)
        for cell in presses[:-1]:
            key(x.d, LETTER_KEYCODES[chr(65 + board[cell])])
            board = press(board, cell)
        wait_for(lambda: screen.read(left, top) == board, "the board one press before the end")
        self.assertEqual(max(map(abs, sound.samples()), default=0), 0, "a sound before the win")
        heard_from = len(sound.samples())
        key(x.d, LETTER_KEYCODES[chr(65 + board[presses[-1]])])
        wait_for(lambda: screen.read(left, top) == SOLVED, "the solved board")
        wait_for(lambda: max(map(abs, sound.samples()[heard_from:]), default=0) > 1000,
                 "the bell at the win")

    def test_scale_1_and_a_win_heard(self):
        self.check(1, bell=True)

    def test_scale_2(self):
        self.check(2, bell=False)

    def test_without_qt_wayland_plugin_the_window_is_x11(self):
        """Where Qt's Wayland plugin is missing (qt6-wayland not installed), the program takes
        the X display at hand, without Qt first looking for the plugin in vain."""
        x = XSession(wm=None)
        self.addCleanup(x.close)
        argv = desktops.without_wayland_plugin(x.tmp)
        if argv is None:
            self.skipTest("no mount namespace can be made here to hide Qt's Wayland plugin")
        kwin = KWinWayland(x, 1)
        proc = x.start_program(argv, env=kwin.program_env(), unset=(
            "QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"))
        self.addCleanup(x.stop, proc)
        def x_windows():
            return subprocess.run(["xwininfo", "-root", "-tree"], env=x.env,
                                  capture_output=True, text=True).stdout
        wait_for(lambda: f'"{layout.CAPTION}"' in x_windows(), "the program's X window on Xvfb")
        with open(x.program_logs[proc.pid], encoding="utf-8", errors="replace") as log:
            self.assertNotIn("qt.qpa.plugin", log.read())
        self.assertIsNone(proc.poll())


def x_window(env, title):
    """The X window titled `title` on the display `env` names, as xwininfo lists it: (id,
    the frame's (x, y, width, height), the client's (x, y, width, height) on the root);
    None while there is none."""
    lines = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True,
                           text=True).stdout.splitlines()

    def box(line):
        w, h, _, _, x, y = (int(v) for v in re.search(
            r"(\d+)x(\d+)([+-]-?\d+)([+-]-?\d+)\s+\+(-?\d+)\+(-?\d+)", line).groups())
        return x, y, w, h
    for i, line in enumerate(lines):
        if f'"{title}"' in line:
            return line.split()[0], box(lines[i - 2]), box(line)
    return None


class GnomeTest(unittest.TestCase):
    """GNOME's mutter as the Wayland compositor: it offers no xdg-decoration, so the program
    is an X11 window on mutter's XWayland, which mutter frames. At scale 2 GNOME's settings
    daemon gives X programs Xft.dpi 192; the test sets it as the daemon would."""

    def check(self, scale):
        x = XSession(wm=None)
        self.addCleanup(x.close)
        mutter = MutterNested(x, scale)
        xwayland = dict(x.env, **mutter.program_env())
        if scale != 1:
            subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {96 * scale}\n".encode(),
                           env=xwayland, check=True)
        run = Run(x, mutter)
        self.addCleanup(run.close)
        size = tuple(v * scale for v in CLIENT)
        left, top = wait_for(lambda: client_box(x, size), "the window on mutter's output", 30)
        # X11 chosen: the compositor's registry asked, no Wayland window made.
        log = run.log()
        self.assertIn("get_registry(", log)
        self.assertNotIn(".get_toplevel(", log)
        window, frame, client = wait_for(lambda: x_window(xwayland, layout.CAPTION),
                                         "the program's X window on XWayland")
        # What shows is that X window, where mutter put it, its frame centred on the output.
        self.assertEqual(client, (left, top) + size)
        self.assertAlmostEqual(frame[0] + frame[2] / 2, x.width / 2, delta=1)
        self.assertAlmostEqual(frame[1] + frame[3] / 2, x.height / 2, delta=1)
        hints = subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], env=xwayland,
                               capture_output=True, text=True).stdout
        for which in ("minimum", "maximum"):
            self.assertIn(f"program specified {which} size: {size[0]} by {size[1]}", hints)
        # Sharp: the tiles are the pictures drawn for the scale, pixel for pixel.
        screen = ScreenBoard(TOOL, x.root, scale)
        self.assertEqual(screen.read(left, top), SOLVED)
        # A press on Z, beside the slab, moves it; the Z key moves it back. The button is held
        # (the pointer off the board, where mutter draws it) until the tile has moved: nested
        # mutter on a busy machine drops a press whose release follows within tens of ms.
        cx, cy = layout.centre(layout.TILES[25])
        x.xdotool("mousemove", str(left + cx * scale), str(top + cy * scale))
        x.xdotool("mousedown", "1")
        x.xdotool("mousemove", "3", "3")
        wait_for(lambda: screen.read(left, top) == press(SOLVED, 25), "Z to jump across the slab")
        x.xdotool("mouseup", "1")
        key(x.d, LETTER_KEYCODES["Z"])
        wait_for(lambda: screen.read(left, top) == SOLVED, "Z's key to bring it back")
        self.assertIsNone(run.proc.poll())

    def test_scale_1(self):
        self.check(1)

    def test_scale_2(self):
        self.check(2)


if __name__ == "__main__":
    unittest.main()
