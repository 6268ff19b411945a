"""What the page's tests share (test_page_*.py, one file a subject: play, looks, loading):
the page in a browser engine (LEMVARO_BROWSER: chromium, the default, firefox or webkit; see
browser.py), driven by real input events, with the screen read back as screenshots; PageTest,
each test's fresh load of the page and the helpers that read and drive it. Where an engine's
automation cannot do what a test needs, the test names that limit as a skip.

LEMVARO_SITE names the built page's folder (served from 127.0.0.1 for the test's run),
LEMVARO_PICTURES the folder of reference pictures drawn by the assets tool (1/ and 2/, one PPM
per picture), LEMVARO_ASSETS_TOOL the assets tool itself (run under LEMVARO_NODE for pictures
at other ratios), LEMVARO_LAYOUT the layout's numbers (see tests/support/layout.py),
LEMVARO_WEB_SOURCE the page's sources (ui/web) with the build's step that writes the service
worker, run by LEMVARO_CMAKE, and LEMVARO_SITE_FILES the files that worker keeps. Run by
CTest; by hand, with the same variables: python3 -m unittest test_page_play test_page_looks
test_page_loading
"""
import json
import os
import subprocess
import sys
import tempfile
import traceback
import unittest

from browser import Chromium, open_browser

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))  # helpers every suite shares
import layout  # noqa: E402
from ppm import read_ppm  # noqa: E402
from waiting import wait_for  # noqa: E402
from solver import press  # noqa: E402


SITE = os.environ.get("LEMVARO_SITE", "")
# axe-core, as the page tests' lock file pins it (installed beside the Firefox driver).
AXE = os.path.join(os.path.dirname(os.environ.get("LEMVARO_FIREFOX_DRIVER", "")),
                   "node_modules", "axe-core", "axe.min.js")
PICTURES = os.environ.get("LEMVARO_PICTURES", "")
ASSETS_TOOL = os.environ.get("LEMVARO_ASSETS_TOOL", "")
NODE = os.environ.get("LEMVARO_NODE", "/usr/bin/node")
BG = layout.BACKGROUND
RED = layout.MESSAGE_RED
WIDTH, HEIGHT = layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT
SOLVED = list(range(28))
# The board as the tiles' names give it: the picture each cell shows (null: a name the program
# gives no picture).
BOARD_BY_NAMES = """const names = %s;
return [...document.querySelectorAll('.tile')].map((t) => {
    const v = names.indexOf(t.getAttribute('aria-label') || '');
    return v < 0 ? null : v;
});""" % json.dumps(layout.TILE_NAMES)
# Counts the tones the page starts: the beep, seen from outside the page.
COUNT_TONES = """
window.__tones = 0;
const start = OscillatorNode.prototype.start;
OscillatorNode.prototype.start = function (...args) {
    window.__tones++;
    return start.apply(this, args);
};
"""
# Notes every breach of the page's content security policy.
NOTE_VIOLATIONS = """
window.__violations = [];
document.addEventListener('securitypolicyviolation', (event) => {
    window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`);
});
"""
# Notes whether the page prevented the default action of the last keydown: a listener on the
# window hears the event after the page's own, on the document, has.
NOTE_PREVENTED = """
addEventListener('keydown', (event) => { window.__prevented = event.defaultPrevented; });
"""
# Every control with its widest text shown: [id, the text's width, the box's width, the
# font's size, the size the page's style asks for, the text's width at that size], in CSS
# pixels.
CONTROL_TEXT = """
const widest = arguments[0];
return [...document.querySelectorAll('#window .label, #window button:not(#retry)')].map((el) => {
    const [hidden, text, size] = [el.hidden, el.textContent, el.style.fontSize];
    el.hidden = false;
    el.textContent = widest[el.id] || text;
    const range = document.createRange();
    range.selectNodeContents(el);
    const shown = [range.getBoundingClientRect().width, el.offsetWidth,
                   parseFloat(getComputedStyle(el).fontSize)];
    el.style.fontSize = '';
    shown.push(parseFloat(getComputedStyle(el).fontSize));
    shown.push(range.getBoundingClientRect().width);
    [el.hidden, el.textContent, el.style.fontSize] = [hidden, text, size];
    return [el.id, ...shown];
});
"""
# The widest texts the controls show: the clock's last second, the message (empty until the
# win) its text, the others their own.
WIDEST = {"clock": "59:59", "message": layout.MESSAGE}


def tile_name(v):
    """What a screen reader calls the tile showing picture v, as the program names it."""
    return layout.TILE_NAMES[v]


def pictures_at(ratio, cache={}):
    """The 28 pictures as RGB bytes drawn for a device pixel ratio: the build's references at
    1 and 2, else drawn by the assets tool now."""
    if ratio not in cache:
        if ratio in (1, 2):
            folder = os.path.join(PICTURES, str(ratio))
            cache[ratio] = [read_ppm(os.path.join(folder, f"tile-{v}.ppm"))[2] for v in range(28)]
        else:
            with tempfile.TemporaryDirectory(prefix="lemvaro-pictures-") as folder:
                subprocess.run([NODE, "--no-experimental-fetch", ASSETS_TOOL, "--tiles", folder,
                                repr(ratio)], check=True)
                cache[ratio] = [read_ppm(os.path.join(folder, f"tile-{v}.ppm"))[2]
                                for v in range(28)]
    return cache[ratio]




class HeldResult:
    """Stands for a test's result while the test runs: what the test reports is held, to be
    handed on by replay() or dropped where the test runs again."""
    HELD = ("addError", "addFailure", "addSubTest", "addSuccess", "addSkip",
            "addExpectedFailure", "addUnexpectedSuccess", "addDuration")

    def __init__(self, result):
        self._result = result
        self._calls = []
        self.failed = False

    def __getattr__(self, name):
        if name not in self.HELD or not hasattr(self._result, name):
            return getattr(self._result, name)

        def hold(*args):
            self._calls.append((name, args))
            if self._error(name, args):
                self.failed = True
        return hold

    def startTest(self, test):
        pass  # once, by PageTest.run

    def stopTest(self, test):
        pass

    @staticmethod
    def _error(name, args):
        """The exception a report carries where it is an error or a failure (a skip's reason
        is none)."""
        if name in ("addError", "addFailure"):
            return args[1]
        return args[2] if name == "addSubTest" else None

    def first_error(self):
        """The first error or failure held, in one line."""
        for name, args in self._calls:
            if err := self._error(name, args):
                return traceback.format_exception_only(err[0], err[1])[-1].strip()
        return None

    def replay(self):
        for name, args in self._calls:
            getattr(self._result, name)(*args)


class PageTest(unittest.TestCase):
    ratio = 1  # the device pixel ratio the page opens at
    scripts = ()  # run in the page before its own
    viewport = (641, 481)  # odd: centring puts the panel half a pixel off the grid
    mobile = False  # a phone's or tablet's browser, with a touch screen
    pitch = None  # device pixels per tile, where the panel is to grow or shrink
    site = SITE
    rules = None  # a folder of rules for the server (see serve.py)

    @classmethod
    def setUpClass(cls):
        cls.open_browser()

    @classmethod
    def open_browser(cls):
        cls.browser = open_browser(cls.site, rules=cls.rules)
        cls.js = cls.browser.js
        for script in (COUNT_TONES, NOTE_PREVENTED, NOTE_VIOLATIONS) + cls.scripts:
            cls.browser.add_init_script(script)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def engine_fault(self):
        """What the engine did wrong, where it did: it no longer answers a script (its web
        process crashed or hung), or it threw as it ran the game's code while the game
        started, which the page then says (WebKitGTK under load, now and then: an out of
        bounds access in code that Chromium and Firefox run cleanly every time)."""
        if not self.browser.answers():
            return "its page crashed or hung"
        try:
            error = self.js("return document.getElementById('failure')?.dataset.error ?? ''")
        except Exception:
            return None
        return f"it threw as the game started: {error}" if error else None

    def run(self, result=None):
        """Runs the test; where it fails on a fault of the engine's (engine_fault), runs it
        once more in a new browser, and says so. A fault that comes from the page itself
        happens again, and the test fails."""
        if result is None:
            return super().run()
        result.startTest(self)
        try:
            held = HeldResult(result)
            super().run(held)
            fault = held.failed and self.engine_fault()
            if fault:
                print(f"\n{self.browser.engine} failed in {self.id()} ({fault}; the test met "
                      f"{held.first_error()}): the test runs again in a new browser",
                      file=sys.stderr)
                try:
                    self.browser.close()
                finally:
                    type(self).open_browser()
                held = HeldResult(result)
                super().run(held)
            held.replay()
        finally:
            result.stopTest(self)
        return result

    def setUp(self):
        if self.mobile and "mobile" in self.browser.limits:
            self.skipTest(f"{self.browser.engine}: {self.browser.limits['mobile']}")
        if self.ratio != 1 and "ratio" in self.browser.limits:
            self.skipTest(f"{self.browser.engine}: {self.browser.limits['ratio']}")
        self.set_ratio(self.ratio)
        self.browser.get(self.url)
        self.wait_for_the_page()

    @property
    def url(self):
        return self.browser.url

    def limited(self, feature):
        """True where the engine's automation cannot do `feature`: the part of the test that
        needs it is reported as skipped, with the reason."""
        reason = self.browser.limits.get(feature)
        if reason:
            with self.subTest(limit=feature):
                self.skipTest(f"{self.browser.engine}: {reason}")
        return bool(reason)

    def wait_for_the_page(self):
        wait_for(lambda: self.js("return performance.getEntriesByName('lemvaro-board')"
                                 ".length") == 1,
                 lambda: "the board to be drawn; the page at " + repr(self.js(
                     "return [location.href, document.title, document.readyState,"
                     " document.getElementById('failure')?.textContent,"
                     " !!navigator.serviceWorker?.controller,"
                     " performance.getEntriesByType('resource').map((e) =>"
                     "   [e.name.split('/').pop(), Math.round(e.startTime), Math.round(e.responseEnd)]),"
                     " await Promise.race([new Promise((r) => requestAnimationFrame(() => r('frame'))),"
                     "   new Promise((r) => setTimeout(() => r('no frame'), 1000))])]")))
        self.place_panel()

    def place_panel(self):
        """Finds the panel, which must be centred to within half a pixel, on whole pixels, or
        stand at the page's left or top edge where it does not fit; its size the window's,
        or a whole number of device pixels per tile where it grows."""
        rect = self.js("return document.getElementById('window').getBoundingClientRect().toJSON()")
        self.left, self.top = rect["left"], rect["top"]
        r = self.current_ratio
        self.scale = self.pitch / (layout.TILES[0][2] * r) if self.pitch else 1
        self.picture_ratio = self.pitch / layout.TILES[0][2] if self.pitch else r
        width, height = WIDTH * self.scale, HEIGHT * self.scale
        self.assertAlmostEqual(rect["width"], width, delta=1 / 64)
        self.assertAlmostEqual(rect["height"], height, delta=1 / 64)
        self.assertLessEqual(abs(self.left - max(0, (self.viewport[0] - width) / 2)), 0.5)
        self.assertLessEqual(abs(self.top - max(0, (self.viewport[1] - height) / 2)), 0.5)
        self.assertEqual((self.left, self.top), (round(self.left), round(self.top)))

    def set_ratio(self, ratio):
        self.current_ratio = ratio
        self.browser.set_viewport(self.viewport[0], self.viewport[1], ratio, self.mobile)


    def assert_accessible(self, allowed=()):
        """axe-core's WCAG 2.2 A and AA rules and its best practices, run on the page as it
        is: no violation but the rules `allowed`."""
        # The page's markup is the same in every engine: its rules are checked in Chromium's run.
        if not isinstance(self.browser, Chromium):
            return
        if not self.js("return !!window.axe"):
            with open(AXE, encoding="utf-8") as f:
                self.js(f.read())
        found = self.js("""return axe.run(document, {runOnly: {type: 'tag', values:
                ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice']}})
            .then((r) => r.violations.map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))]));""")
        self.assertEqual([v for v in found if v[0] not in allowed], [])

    # Reading the screen.
    def screenshot(self):
        """(width, RGB bytes) of the whole viewport in device pixels."""
        w, _, rgb = self.browser.screenshot()
        return w, rgb

    def cut(self, shot, rect):
        """The RGB bytes of a rectangle (left, top, width, height) of the panel, in device
        pixels, from a screenshot. (A clipped screenshot would round to whole CSS pixels.)"""
        sw, rgb = shot
        x, y, w, h = (n * self.scale for n in rect)
        r = self.current_ratio
        x0, y0 = round((self.left + x) * r), round((self.top + y) * r)
        w, h = round(w * r), round(h * r)
        return w, b"".join(rgb[((y0 + j) * sw + x0) * 3:((y0 + j) * sw + x0 + w) * 3]
                           for j in range(h))

    def grab(self, rect):
        """Rows of RGB pixels of a rectangle of the panel, in device pixels."""
        w, rgb = self.cut(self.screenshot(), rect)
        return [[tuple(rgb[(j * w + i) * 3:(j * w + i) * 3 + 3]) for i in range(w)]
                for j in range(len(rgb) // (w * 3))]

    def board(self):
        """The picture each tile shows (None for no picture), read off the screen: tile k
        at its place in the board's canvas (on whole device pixels, within half of one of
        where the layout has it), the canvas a tile's size in device pixels per tile."""
        shot = self.screenshot()
        pictures = pictures_at(self.picture_ratio)
        r, pitch = self.current_ratio, layout.TILES[0][2]
        corner = self.js("return document.getElementById('board').getBoundingClientRect()"
                         ".toJSON()")
        x0, y0 = round(corner["left"] * r), round(corner["top"] * r)
        side = round(pitch * self.picture_ratio)
        self.assertLessEqual(abs(x0 - (self.left + layout.TILES[0][0] * self.scale) * r), 0.5)
        self.assertLessEqual(abs(y0 - (self.top + layout.TILES[0][1] * self.scale) * r), 0.5)
        values = []
        for k, (x, y, _, _) in enumerate(layout.TILES):
            left = x0 + (x - layout.TILES[0][0]) // pitch * side
            top = y0 + (y - layout.TILES[0][1]) // pitch * side
            tile = b"".join(shot[1][((top + j) * shot[0] + left) * 3:
                                    ((top + j) * shot[0] + left + side) * 3]
                            for j in range(side))
            values.append(next((v for v, p in enumerate(pictures) if p == tile), None))
        return values

    def board_or_none(self):
        """The board, or nothing while the panel or its pictures are not yet redrawn."""
        try:
            self.place_panel()
            return self.board()
        except AssertionError:
            return [None] * 28

    def clock(self):
        return self.js("return document.getElementById('clock').textContent")

    def page_time(self):
        """The page's monotonic time in milliseconds, as its game reads it."""
        return self.js("return performance.now()")

    def check_clock(self, before, after):
        """Checks that the clock shows the seconds since the game started, give or take one:
        it started between `before` and `after` (the page's time). Returns the seconds shown."""
        text, now = self.js("return [document.getElementById('clock').textContent, "
                            "performance.now()]")
        minutes, seconds = map(int, text.split(":"))
        shown = 60 * minutes + seconds
        self.assertLessEqual(shown, (now - before) / 1000 + 1, f"{text}: ahead of the game")
        self.assertGreaterEqual(shown, (now - after) / 1000 - 1, f"{text}: behind the game")
        return shown

    def message_shown(self):
        return self.js("return document.getElementById('message').textContent") == layout.MESSAGE

    # Real input.
    def centre_of(self, k):
        x, y = layout.centre(layout.TILES[k])
        return self.left + x * self.scale, self.top + y * self.scale

    def click(self, x, y, button="left"):
        self.browser.click(x, y, button)

    def click_cell(self, k, button="left"):
        self.click(*self.centre_of(k), button=button)

    def touch_cell(self, k):
        """A finger's press on cell k; where the engine cannot touch, the mouse presses it
        instead, and the limit is named."""
        if self.limited("touch"):
            self.click_cell(k)
        else:
            self.browser.touch(*self.centre_of(k))

    def key_down(self, key, code, vk, text=None, modifiers=0, repeat=False):
        self.browser.key_down(key, code, vk, text, modifiers, repeat)

    def key_up(self, key, code, vk, modifiers=0):
        self.browser.key_up(key, code, vk, modifiers)

    def key(self, key, code, vk, text=None, modifiers=0):
        self.key_down(key, code, vk, text, modifiers)
        self.key_up(key, code, vk, modifiers)

    def a_press_that_moves(self, board):
        """A cell whose press changes `board`, and the board after it."""
        k = next(k for k in range(28) if press(board, k) != board)
        return k, press(board, k)

    def fence(self, board, what):
        """Proves that nothing happened to `board` before this: a click on a tile that moves
        brings exactly the board that press makes of it."""
        k, after = self.a_press_that_moves(board)
        self.click_cell(k)
        wait_for(lambda: self.board() == after, f"{what}: the board after a press on cell {k}")
        return after

    def start(self):
        x, y = layout.centre(layout.START_PLACE)
        self.click(self.left + x * self.scale, self.top + y * self.scale)
        wait_for(lambda: None not in (b := self.board()) and b != SOLVED, "a shuffled board")
