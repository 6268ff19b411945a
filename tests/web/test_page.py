"""The page in a browser engine (LEMVARO_BROWSER: chromium, the default, firefox or webkit;
see browser.py), driven by real input events, with the screen read back as screenshots. Where
an engine's automation cannot do what a test needs, the test names that limit as a skip.

LEMVARO_SITE names the built page's folder (served from 127.0.0.1 for the test's run),
LEMVARO_PICTURES the folder of reference pictures drawn by the assets tool (1/ and 2/, one PPM
per picture), LEMVARO_ASSETS_TOOL the assets tool itself (run under LEMVARO_NODE for pictures
at other ratios), LEMVARO_LAYOUT the layout's numbers (see tests/e2e/layout.py),
LEMVARO_WEB_SOURCE the page's sources (ui/web) with the build's step that writes the service
worker, run by LEMVARO_CMAKE, and LEMVARO_SITE_FILES the files that worker keeps. Run by CTest; by hand, with the same variables: python3 -m unittest
"""
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import unittest

from browser import ALT, CTRL, META, SHIFT, Chromium, open_browser

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import layout  # noqa: E402
from contrast import contrast, ground_and_ink  # noqa: E402
from ppm import read_ppm  # noqa: E402
from waiting import wait_for  # noqa: E402
from solver import press, solve  # noqa: E402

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
# The board as the tiles' names give it: the picture each cell shows.
BOARD_BY_NAMES = """return [...document.querySelectorAll('.tile')].map((t) => {
    const name = t.getAttribute('aria-label') || '';
    return name.length === 1 ? name.charCodeAt(0) - 65 :
        name === 'slab, left half' ? 26 : name === 'slab, right half' ? 27 : null;
});"""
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
# A fault of the test's own, when it asks for one (sessionStorage's 'lemvaro-throw', for one
# load): the page's first measure of a text throws, as an engine failing the game's code would.
THROW_WHEN_ASKED = """
try {
    if (sessionStorage.getItem('lemvaro-throw')) {
        sessionStorage.removeItem('lemvaro-throw');
        const measure = CanvasRenderingContext2D.prototype.measureText;
        CanvasRenderingContext2D.prototype.measureText = function () {
            CanvasRenderingContext2D.prototype.measureText = measure;
            throw new Error('a planted fault');
        };
    }
} catch (e) {}  // no storage (an opaque origin)
"""
NOTE_PREVENTED = """
addEventListener('keydown', (event) => { window.__prevented = event.defaultPrevented; });
"""
# A face much wider than the Gothic faces, standing in for the first of them.
WIDE_FACE = """
document.fonts.add(new FontFace('\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af',
                                'local("IPAPGothic")', { sizeAdjust: '170%' }));
"""
# The browser's layout map of a Greek keyboard, whose key at Q's place types ";".
GREEK_LAYOUT = """
navigator.keyboard.getLayoutMap = async () => new Map(Object.entries({
    KeyQ: ';', KeyW: '\u03c2', KeyE: '\u03b5', KeyR: '\u03c1', KeyT: '\u03c4',
    KeyY: '\u03c5', KeyU: '\u03b8', KeyI: '\u03b9', KeyO: '\u03bf', KeyP: '\u03c0',
    KeyA: '\u03b1', KeyS: '\u03c3', KeyD: '\u03b4', KeyF: '\u03c6', KeyG: '\u03b3',
    KeyH: '\u03b7', KeyJ: '\u03be', KeyK: '\u03ba', KeyL: '\u03bb', KeyZ: '\u03b6',
    KeyX: '\u03c7', KeyC: '\u03c8', KeyV: '\u03c9', KeyB: '\u03b2', KeyN: '\u03bd',
    KeyM: '\u03bc', Semicolon: '\u0384', Digit1: '1' }));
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
    """What a screen reader calls the tile showing picture v."""
    return chr(65 + v) if v < 26 else ("slab, left half", "slab, right half")[v - 26]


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


def rebuild(site, title, wasm=False):
    """The page in `site` built again with another title (and, with `wasm`, another
    lemvaro.wasm, which carries a section of its own more): index.html changed, and the
    service worker written anew by the build's own step. Returns the new build's name."""
    index = os.path.join(site, "index.html")
    with open(index, encoding="utf-8") as f:
        html = f.read()
    if wasm:
        with open(os.path.join(site, "lemvaro.wasm"), "ab") as f:
            f.write(b"\x00\x08\x07rebuilt")  # a custom section named "rebuilt"
        with open(os.path.join(site, "lemvaro.wasm"), "rb") as f:
            digest = base64.b64encode(hashlib.sha256(f.read()).digest()).decode()
        html = re.sub('data-wasm="[^"]*"', f'data-wasm="sha256-{digest}"', html)
    with open(index, "w", encoding="utf-8") as f:
        f.write(re.sub("<title>.*</title>", f"<title>{title}</title>", html))
    source = os.environ["LEMVARO_WEB_SOURCE"]
    subprocess.run([os.environ["LEMVARO_CMAKE"], f"-DSITE={site}",
                    f"-DTEMPLATE={source}/sw.js.in",
                    f"-DFILES={os.environ['LEMVARO_SITE_FILES']}",
                    "-P", f"{source}/service-worker.cmake"], check=True)
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        return re.search(r"const BUILD = '(\w+)'", f.read()).group(1)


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


class PageAt1xTest(PageTest):
    def test_panel_is_centred_with_its_controls(self):
        self.assertEqual(self.js("return document.querySelector('title').textContent"),
                         layout.CAPTION)
        panel = self.grab((-1, -1, WIDTH + 2, HEIGHT + 2))
        # The panel's colour fills it to its edges, and the page's shows just outside.
        inside = ((1, 1), (WIDTH, 1), (1, HEIGHT), (WIDTH, HEIGHT), (20, HEIGHT // 2),
                  (WIDTH - 20, 20))
        for x, y in inside:
            self.assertEqual(panel[y][x], BG, (x, y))
        for x, y in ((0, 0), (WIDTH + 1, 0), (0, HEIGHT + 1), (WIDTH + 1, HEIGHT + 1)):
            self.assertNotEqual(panel[y][x], BG, (x, y))
        self.assertEqual(self.board(), SOLVED)
        # The game draws the board now; the picture the page opened on is gone from under it.
        self.assertIsNone(self.js("return document.getElementById('firstBoard')"))
        # The clock in red at its place; the message hidden: its place shows the panel only.
        clock = self.grab(layout.CLOCK_PLACE)
        self.assertGreater(sum(p == RED for row in clock for p in row), 20)
        message = self.grab(layout.MESSAGE_PLACE)
        self.assertTrue(all(p == BG for row in message for p in row))
        self.assertEqual(self.clock(), "00:00")
        self.assertEqual(self.js("return document.activeElement.id"), "start")
        # Screen readers: the tiles are buttons named by their letter and take no focus.
        names = self.js("return [...document.querySelectorAll('.tile')].map(t => "
                        "[t.getAttribute('role'), t.getAttribute('aria-label'), t.tabIndex])")
        self.assertEqual(names[0], ["button", "A", -1])
        self.assertEqual(names[26], ["button", "slab, left half", -1])
        self.assertEqual(names[27], ["button", "slab, right half", -1])

    def test_a_screen_reader_finds_an_application_the_board_first_as_rows(self):
        if self.limited("devtools"):
            return
        nodes = {n["nodeId"]: n for n in self.browser.cdp("Accessibility.getFullAXTree")["nodes"]}

        def role(n):
            return n.get("role", {}).get("value")

        def name(n):
            return n.get("name", {}).get("value")

        def shown(n):
            """The node's children as a screen reader has them, ignored ones looked through."""
            for c in n.get("childIds", []):
                child = nodes[c]
                if child.get("ignored"):
                    yield from shown(child)
                else:
                    yield child

        panel = next(n for n in nodes.values() if role(n) == "application")
        self.assertEqual(name(panel), layout.CAPTION)
        parts = [p for p in shown(panel) if role(p) != "StaticText"]
        # The board first, then the controls, in the order the game's description gives.
        # (The board's canvas is a picture of what the tiles say; start stands in a tool bar,
        # whose controls a screen reader hands the keys to; the failure's region stays empty.)
        self.assertEqual([role(p) for p in parts], ["table", "status", "toolbar", "timer",
                                                    "generic", "alert"])
        self.assertEqual([(role(b), name(b)) for b in shown(parts[2])], [("button", "start")])
        board = parts[0]
        self.assertEqual(name(board), layout.READING_ORDER[0])
        rows = list(shown(board))
        self.assertEqual([role(r) for r in rows], ["row"] * layout.BOARD_ROWS)
        cells = [[list(shown(c)) for c in shown(r)] for r in rows]
        self.assertEqual([[[(role(b), name(b)) for b in c] for c in row] for row in cells],
                         [[[("button", tile_name(k))] for k in range(7 * r, 7 * r + 7)]
                          for r in range(layout.BOARD_ROWS)])
        # The win's live region is there from the start, empty; no other control but start
        # takes the focus.
        self.assertEqual(self.js("return document.getElementById('message').textContent"), "")
        self.assertEqual(self.js("return [...document.querySelectorAll('[tabindex], button, "
                                 "[role=button]')].filter(e => e.tabIndex >= 0 && "
                                 "e.offsetParent).map(e => e.id)"), ["start"])

    def test_installable_as_an_app(self):
        wait_for(lambda: self.js("return !!document.querySelector('link[rel=manifest]')"),
                 "the manifest linked")
        if not self.limited("devtools"):
            self.assertEqual(
                self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = self.js("return fetch(document.querySelector('link[rel=manifest]').href)"
                           ".then((r) => r.json())")
        colour = "#%02x%02x%02x" % BG
        # The app is the game, whatever its release: the version is the window title's.
        self.assertEqual((manifest["name"], manifest["short_name"], manifest["display"]),
                         ("Lemvaro", "Lemvaro", "standalone"))
        # Known by its folder (the start URL), not by anything that reaches out of it.
        self.assertNotIn("id", manifest)
        self.assertEqual((manifest["start_url"], manifest["scope"]), ("./", "./"))
        self.assertEqual((manifest["background_color"], manifest["theme_color"]),
                         (colour, colour))
        # Each icon a PNG of its stated size.
        icons = self.js("""return Promise.all(arguments[0].map(async (icon) => {
            const picture = await createImageBitmap(await (await fetch(icon.src)).blob());
            return [icon.sizes, `${picture.width}x${picture.height}`];
        }));""", manifest["icons"])
        self.assertEqual(sorted(icons), [["192x192", "192x192"], ["512x512", "512x512"],
                                         ["512x512", "512x512"]])
        # One of them has room for a launcher's mask: its sky and sea reach every edge, and
        # the picture is the icon's, whole, inside the circle any mask keeps.
        self.assertEqual([icon.get("purpose", "any") for icon in manifest["icons"]],
                         ["any", "any", "maskable"])
        edges = self.js("""return (async () => {
            const picture = await createImageBitmap(await (await fetch(arguments[0])).blob());
            const canvas = new OffscreenCanvas(512, 512);
            const g = canvas.getContext('2d');
            g.drawImage(picture, 0, 0);
            const at = (x, y) => [...g.getImageData(x, y, 1, 1).data.slice(0, 3)];
            return [at(0, 0), at(511, 0), at(0, 511), at(511, 511), at(256, 256)];
        })()""", manifest["icons"][2]["src"])
        sky, sea = [0, 255, 255], [0, 0, 255]
        self.assertEqual(edges[:4], [sky, sky, sea, sea])
        # The policy: scripts and WebAssembly from the page's own origin, no inline script.
        policy = self.js("return document.querySelector("
                         "'meta[http-equiv=Content-Security-Policy]').content")
        self.assertIn("default-src 'self'", policy)
        # The one inline script, the page's before its game is ready, by its hash.
        self.assertRegex(policy, r"script-src 'self' 'wasm-unsafe-eval' 'sha256-[\w+/]{43}=';")
        self.assertNotIn("unsafe-inline", policy)
        self.assertFalse(self.js("""const script = document.createElement('script');
            script.textContent = 'window.__inline = true';
            document.head.append(script);
            return window.__inline === true;"""))
        wait_for(lambda: self.js("return window.__violations").count(
            "script-src-elem inline") == 1, "the inline script reported")

    def test_text_keeps_the_asked_size_where_it_fits(self):
        controls = self.js(CONTROL_TEXT, WIDEST)
        self.assertEqual(len(controls), 4)
        for name, text, box, size, asked, at_asked in controls:
            with self.subTest(name):
                self.assertLessEqual(text, box)
                # (An engine's glyphs may be a little wider than another's: a text a hair too
                # wide at the asked size steps down there.)
                if at_asked <= box:
                    self.assertEqual(size, asked)
                else:
                    self.assertLess(size, asked)

    def test_presses_by_mouse_and_touch_move_tiles_and_keep_the_focus(self):
        self.click_cell(25)
        wait_for(lambda: self.board()[25:] == [26, 27, 25], "Z to jump right")
        self.assertEqual(self.js("return document.activeElement.id"), "start")
        # The right button presses too, and no menu opens: Z jumps back.
        self.click_cell(27, button="right")
        wait_for(lambda: self.board() == SOLVED, "Z to jump back")
        # A touch is a press: T goes down under the slab; a second touch brings it back.
        self.touch_cell(19)
        wait_for(lambda: self.board()[26] == 19, "T to go down")
        self.touch_cell(26)
        wait_for(lambda: self.board() == SOLVED, "T to come back up")
        self.assertEqual(self.js("return document.activeElement.id"), "start")
        # A double click is two presses: the second, reported as a double click, moves
        # another tile than the first, to a board neither press makes alone.
        first, second = 25, 24  # Z jumps right; then Y, now beside the slab, follows it
        board = press(press(SOLVED, first), second)
        self.assertNotIn(board, (SOLVED, press(SOLVED, first), press(SOLVED, second)))
        for count, k in ((1, first), (2, second)):
            x, y = self.centre_of(k)
            self.browser.click(x, y, "left", count)
        wait_for(lambda: self.board() == board, "both presses of the double click")
        # A press on the panel outside the tiles does nothing.
        self.click(self.left + 20, self.top + 100)
        self.fence(board, "a press outside the tiles")
        self.assertEqual(self.js("return document.activeElement.id"), "start")

    def test_a_tile_activated_with_no_pointer_is_pressed(self):
        # A screen reader's press action or voice control clicks a tile with no pointer
        # event before it (a click that counts no press).
        self.js("document.querySelectorAll('#window .tile')[25].click()")
        wait_for(lambda: self.board()[25:] == [26, 27, 25], "Z to jump right")
        self.assertEqual(self.js("return document.activeElement.id"), "start")

    def test_a_side_button_presses_its_tile_and_the_page_stays(self):
        if self.limited("devtools"):
            return
        # A page before this one, for "back" to go to, and this one marked.
        self.browser.driver.get("about:blank")
        self.browser.driver.get(self.browser.url)
        self.wait_for_the_page()
        self.js("window.__same = true")
        board = SOLVED
        for k, button, bit in ((25, "back", 8), (27, "forward", 16)):
            x, y = self.centre_of(k)
            for kind, buttons in (("mousePressed", bit), ("mouseReleased", 0)):
                self.browser.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                                 buttons=buttons, clickCount=1)
            board = press(board, k)
            wait_for(lambda: self.board() == board, f"the {button} button to press cell {k}")
        # A chord: the left button held down from A (which moves nothing) over to Z, where the
        # right button is pressed too: Z jumps.
        (ax, ay), (zx, zy) = self.centre_of(0), self.centre_of(25)
        for kind, at, button, buttons in (
                ("mousePressed", (ax, ay), "left", 1), ("mouseMoved", (zx, zy), "none", 1),
                ("mousePressed", (zx, zy), "right", 3), ("mouseReleased", (zx, zy), "right", 1),
                ("mouseReleased", (zx, zy), "left", 0)):
            self.browser.cdp("Input.dispatchMouseEvent", type=kind, x=at[0], y=at[1],
                             button=button, buttons=buttons, clickCount=1)
        board = press(board, 25)
        wait_for(lambda: self.board() == board, "the chord's right button to press Z")
        self.assertTrue(self.js("return window.__same === true"))

    def test_keys_by_the_letter_they_type_or_their_place(self):
        # (key, code, Windows key code, modifiers, the letter pressed or None): the browser's
        # KeyboardEvent.key and .code as keyboards of several layouts give them.
        cases = (
            ("t", "KeyT", 84, 0, "T"),
            ("T", "KeyT", 84, SHIFT, "T"),  # Shift and Caps Lock make no difference
            ("я", "KeyZ", 90, 0, "Z"),  # Russian: "я" at Z's place presses Z
            ("z", "KeyW", 90, 0, "Z"),  # AZERTY types z at W's place
            ("z", "KeyY", 90, 0, "Z"),  # QWERTZ types z at Y's place
            (";", "KeyZ", 186, 0, None),  # Dvorak's ; at Z's place is no letter
            (",", "KeyM", 188, 0, None),  # nor AZERTY's comma at M's place
            ("t", "KeyT", 84, ALT, "T"),
            ("z", "KeyZ", 90, CTRL, "Z"),  # presses Z and keeps the browser's shortcut
            ("t", "KeyT", 84, META, "T"),
            # The letter a key gives with no modifier: AltGr (Ctrl+Alt) and Option make no
            # difference; an input method's key (229) presses nothing.
            ("\u0167", "KeyT", 84, CTRL | ALT, "T"),
            ("\u00ae", "KeyR", 82, ALT, "R"),
            ("Process", "KeyA", 229, 0, None),
            ("1", "Digit1", 49, 0, None),
            ("Escape", "Escape", 27, 0, None),
        )
        board = SOLVED
        for key, code, vk, modifiers, letter in cases:
            with self.subTest(key=key, code=code, modifiers=modifiers):
                if not self.browser.can_type(key, code):
                    self.skipTest(f"{self.browser.engine}: {self.browser.limits['layouts']}")
                self.key(key, code, vk, key if len(key) == 1 else None, modifiers)
                if letter:
                    board = press(board, board.index(ord(letter) - 65))
                    wait_for(lambda: self.board() == board, f"{letter} to move")
                else:
                    board = self.fence(board, f"{key} doing nothing")
                # The page keeps the key from the browser when it pressed a tile, unless
                # Ctrl or Cmd holds a shortcut of the browser's (Ctrl with Alt is AltGr).
                shortcut = modifiers & META or (modifiers & CTRL and not modifiers & ALT)
                self.assertEqual(self.js("return window.__prevented"),
                                 bool(letter) and not shortcut)
        self.assertEqual(self.clock(), "00:00")

    def test_space_and_return_start_once_per_press_and_the_clock_counts_from_it(self):
        # "start" keeps the focus: Tab moves it nowhere, so Space still starts.
        self.key("Tab", "Tab", 9)
        self.assertEqual(self.js("return document.activeElement.id"), "start")
        # Alt+Space is no start, and the focused "start" does not click on it either.
        self.key(" ", "Space", 32, " ", ALT)
        self.assertTrue(self.js("return window.__prevented"))
        board = self.fence(SOLVED, "Alt+Space starting nothing")
        self.click_cell(next(k for k in range(28) if press(board, k) == SOLVED))
        wait_for(lambda: self.board() == SOLVED, "the fence's press undone")
        before = self.page_time()
        self.key_down(" ", "Space", 32, " ")
        wait_for(lambda: None not in (b := self.board()) and b != SOLVED, "a shuffled board")
        after = self.page_time()
        first = self.board()
        self.assertEqual(sorted(first), SOLVED)
        # The button's own click as the key comes up, which would start a second game, is
        # left out.
        self.key_up(" ", "Space", 32)
        first = self.fence(first, "Space starting one game")
        wait_for(lambda: self.clock() != "00:00", "the first second")
        self.check_clock(before, after)
        # A held Return: a new game on the first key-down, none on the auto-repeats.
        before = self.page_time()
        self.key_down("Enter", "Enter", 13, "\r")
        wait_for(lambda: (b := self.board()) != first and None not in b
                 and self.clock() == "00:00", "a new shuffle with the clock at zero")
        after = self.page_time()
        second = self.board()
        if not self.limited("repeat"):
            for _ in range(8):
                self.key_down("Enter", "Enter", 13, "\r", repeat=True)
                self.assertTrue(self.js("return window.__prevented"))
        self.key_up("Enter", "Enter", 13)
        self.fence(second, "a held Return starting one game")
        wait_for(lambda: self.clock() != "00:00", "the first second")
        self.check_clock(before, after)
        # A page that could not run for a while (frozen, as a browser freezes a page in the
        # background) shows every second that fell due with its next tick; a clock that
        # counted the timer's events would be seconds behind.
        if self.limited("devtools"):
            return
        shown = self.clock()
        self.browser.cdp("Page.setWebLifecycleState", state="frozen")
        try:
            time.sleep(3 * layout.TICK)  # the time the page misses is the point
        finally:
            self.browser.cdp("Page.setWebLifecycleState", state="active")
        wait_for(lambda: self.clock() != shown, "the clock's next tick")
        self.assertGreaterEqual(self.check_clock(before, after), 3)

    def test_leaving_asks_first_while_a_game_runs(self):
        if self.limited("prompt"):
            # The page's own answer to a leave, at least: asked for while a game runs.
            asks = ("const e = new Event('beforeunload', {cancelable: true});"
                    "dispatchEvent(e); return e.defaultPrevented")
            self.assertFalse(self.js(asks))
            self.start()
            self.assertTrue(self.js(asks))
            return
        # A press gives the page the user's activation, without which no page may ask.
        self.click_cell(25)
        wait_for(lambda: self.board()[25:] == [26, 27, 25], "Z to jump right")
        self.assertIsNone(self.browser.reload_as_a_player(accept=True))
        self.wait_for_the_page()
        self.assertEqual(self.board(), SOLVED)
        self.start()
        self.assertEqual(self.browser.reload_as_a_player(accept=True), "beforeunload")
        self.wait_for_the_page()
        self.assertEqual(self.board(), SOLVED)
        # (Firefox under WebDriver BiDi takes no answer to a dialog that follows a dismissed
        # one in the same page: the dismissal comes last.)
        self.start()
        shuffled = self.board()
        self.assertEqual(self.browser.reload_as_a_player(accept=False), "beforeunload")
        self.fence(shuffled, "the page staying with its game")

    def test_a_game_won_by_real_presses_shows_the_message_and_stops_the_clock(self):
        self.start()
        shuffled = self.board()
        presses = solve(shuffled)
        almost = shuffled
        # Every press but the last, half by the mouse and half by letter keys.
        for i, k in enumerate(presses[:-1]):
            if i % 2:
                letter = chr(65 + almost[k])
                self.key(letter.lower(), f"Key{letter}", ord(letter), letter.lower())
            else:
                self.click_cell(k)
            almost = press(almost, k)
        wait_for(lambda: self.board() == almost, "the board one press from order")
        self.assertFalse(self.message_shown())
        self.assertEqual(self.js("return window.__tones"), 0)
        self.touch_cell(presses[-1])
        wait_for(lambda: self.board() == SOLVED, "the board in order")
        self.assertTrue(self.message_shown())
        message = self.grab(layout.MESSAGE_PLACE)
        self.assertGreater(sum(p == RED for row in message for p in row), 50)
        self.assertEqual(self.js("return window.__tones"), 1)
        # A tick and a half of the page's own time later, the clock still shows the same.
        stopped = self.clock()
        since = self.js("return performance.now()")
        wait_for(lambda: self.js("return performance.now()") - since > 1.5 * layout.TICK_MS,
                 "a tick and a half")
        self.assertEqual(self.clock(), stopped)
        # Letters still move tiles after the game; a press back into order beeps no more.
        self.key("z", "KeyZ", 90, "z")
        self.key("z", "KeyZ", 90, "z")
        wait_for(lambda: self.board() == SOLVED, "Z to jump right and back")
        self.assertEqual(self.js("return window.__tones"), 1)
        # The whole game ran within the page's content security policy.
        self.assertEqual(self.js("return window.__violations"), [])
        # With the game over, leaving asks nothing.
        self.assertIsNone(self.browser.reload_as_a_player(accept=True))


# The page's colours read in it: the system's (CSS's system colours, unforced) and what the
# panel's parts are painted in.
SYSTEM_COLOURS = """
const probe = document.createElement('div');
probe.style.setProperty('forced-color-adjust', 'none');
document.body.append(probe);
const read = (name) => {
    probe.style.color = name;
    return getComputedStyle(probe).color.match(/[\\d.]+/g).slice(0, 3).map(Number);
};
const colours = Object.fromEntries(['Canvas', 'CanvasText', 'ButtonFace', 'ButtonText',
                                    'Highlight'].map((name) => [name, read(name)]));
probe.remove();
return colours;
"""


class PageForEveryoneTest(PageTest):
    """The page in each look a player's browser may ask for (the standard one, more contrast,
    forced colours), and each state of a game: axe-core's rules, the painted colours of every
    text and of the board measured on the screen, and the game going on across a change."""
    # (the media features the browser emulates, the rules axe may find broken)
    LOOKS = (("standard", [], {"color-contrast"}),
             ("more contrast", [{"name": "prefers-contrast", "value": "more"}], set()),
             ("forced colours", [{"name": "forced-colors", "value": "active"}], set()))

    def tearDown(self):
        self.browser.cdp("Emulation.setEmulatedMedia", features=[])
        super().tearDown()

    def emulate(self, features):
        self.browser.cdp("Emulation.setEmulatedMedia", features=features)

    def tile_colours(self, k):
        """The face and the ink of tile k as painted."""
        return ground_and_ink([row[6:-6] for row in self.grab(layout.TILES[k])[6:-6]])

    def assert_readable(self, board):
        """Every text at 4.5:1 on what is painted behind it, the capitals at 7:1 on their
        faces, the slab's face 3:1 from a tile's."""
        for name, rect, margin in (("clock", layout.CLOCK_PLACE, 0), ("credit", layout.CREDIT_PLACE, 0),
                                   ("start", layout.START_PLACE, 4)):
            rows = self.grab(rect)
            if margin:
                rows = [row[margin:-margin] for row in rows[margin:-margin]]
            ground, ink = ground_and_ink(rows)
            self.assertGreaterEqual(contrast(ground, ink), 4.5, f"{name}: {ink} on {ground}")
        slab = next(k for k, v in enumerate(board) if v == 26)
        slab_face = self.tile_colours(slab)[0]
        for k, v in enumerate(board):
            if v < 26:
                face, ink = self.tile_colours(k)
                self.assertGreaterEqual(contrast(face, ink), 7, f"tile {k}: {ink} on {face}")
                self.assertGreaterEqual(contrast(face, slab_face), 3, f"the slab like tile {k}")

    def test_every_look_and_state_passes_axe_and_can_be_read(self):
        for look, features, allowed in self.LOOKS:
            with self.subTest(look=look):
                self.emulate(features)
                self.browser.get(self.url)
                self.wait_for_the_page()
                standard = look == "standard"
                if standard:
                    self.assertEqual(self.board(), SOLVED)
                else:
                    wait_for(lambda: self.board()[0] is None, f"the board drawn in {look}")
                    self.assert_readable(SOLVED)
                self.assert_accessible(allowed)
                self.click(*self.start_centre())
                wait_for(lambda: SOLVED != (b := self.js(BOARD_BY_NAMES)) and None not in b,
                         "a shuffled board")
                self.assert_accessible(allowed)
                board = self.js(BOARD_BY_NAMES)
                for k in solve(board):
                    self.click_cell(k)
                wait_for(self.message_shown, "the win")
                if not standard:
                    self.assert_readable(SOLVED)
                    ground, ink = ground_and_ink(self.grab(layout.MESSAGE_PLACE))
                    self.assertGreaterEqual(contrast(ground, ink), 4.5, "the message")
                self.assert_accessible(allowed)

    def start_centre(self):
        x, y = layout.centre(layout.START_PLACE)
        return self.left + x * self.scale, self.top + y * self.scale

    def test_forced_colours_paint_the_board_and_a_change_keeps_the_game(self):
        self.start()
        board = self.board()
        clock = self.clock()
        standard = [self.grab(layout.TILES[k]) for k in range(28)]
        self.emulate(self.LOOKS[2][1])
        wait_for(lambda: self.grab(layout.TILES[0]) != standard[0], "the board in forced colours")
        system = {name: tuple(c) for name, c in self.js(SYSTEM_COLOURS).items()}
        for k, v in enumerate(board):
            face, ink = self.tile_colours(k)
            if v < 26:
                self.assertEqual((face, ink), (system["ButtonFace"], system["ButtonText"]), k)
        # The labels and the button in the system's colours, as painted.
        for rect in (layout.CLOCK_PLACE, layout.CREDIT_PLACE):
            self.assertEqual(ground_and_ink(self.grab(rect)),
                             (system["Canvas"], system["CanvasText"]))
        self.assert_readable(board)
        # More contrast without forced colours, then none: the same game throughout.
        self.emulate(self.LOOKS[1][1])
        wait_for(lambda: self.tile_colours(0)[0] != system["ButtonFace"] or
                 system["ButtonFace"] == (0, 0, 0), "the game's high-contrast board")
        self.assert_readable(board)
        self.emulate([])
        wait_for(lambda: self.board() == board, "the same board in the standard look")
        self.assertEqual(self.js("return document.getElementById('window').dataset.load"), "ready")
        self.assertNotEqual(self.clock(), "00:00")
        self.assertGreaterEqual(self.clock(), clock)
        self.fence(board, "the looks changed")


class PageWithAWideFaceTest(PageTest):
    scripts = (WIDE_FACE,)

    def test_fonts_step_down_until_the_widest_text_fits(self):
        # The face arrives a moment after the page has drawn its text; then it is fitted.
        wait_for(lambda: all(text <= box for _, text, box, *_ in self.js(CONTROL_TEXT, WIDEST)),
                 "every control's widest text to fit its box")
        smaller = [name for name, _, _, size, asked, _ in self.js(CONTROL_TEXT, WIDEST)
                   if size < asked]
        self.assertIn("message", smaller)  # "Congratulations!" needed it
        self.assertIn("clock", smaller)


class PageWithAGreekKeyboardTest(PageTest):
    """The browser tells the layout: the Greek key at Q's place, which types ";", is Q."""
    scripts = (GREEK_LAYOUT,)

    def test_a_key_of_a_non_latin_layout_presses_its_place(self):
        board = SOLVED
        for k in (19, 18, 17):  # the slab comes up beside Q
            board = press(board, k)
            self.click_cell(k)
        wait_for(lambda: self.board() == board, "the slab beside Q")
        self.key(";", "KeyQ", 81, ";")
        board = press(board, board.index(ord("Q") - 65))
        wait_for(lambda: self.board() == board, "Q to jump right")


class PageOnASmallScreenTest(PageTest):
    viewport = (300, 200)  # smaller than the panel both ways

    def test_panel_keeps_its_top_left_corner_in_view_and_scrolls(self):
        self.assertEqual((self.left, self.top), (0, 0))
        # The rest is reached by scrolling: at the far end the panel's corner is in view.
        self.js("window.scrollTo(10000, 10000)")
        corner = self.js("const r = document.getElementById('window').getBoundingClientRect();"
                         "const page = document.documentElement;"
                         "return [r.right <= page.clientWidth, r.bottom <= page.clientHeight,"
                         "        r.left < 0, r.top < 0]")
        self.assertEqual(corner, [True, True, True, True])


class PageOnATouchScreen:
    """The panel grows with a finger's screen, its tiles drawn anew for the device pixels a
    tile covers; the game plays by touch, and no gesture moves or reloads the page."""

    def test_panel_fills_the_screen_with_sharp_tiles_and_plays_by_touch(self):
        self.assertTrue(self.js("return matchMedia('(pointer: coarse)').matches"))
        self.assert_accessible(allowed={"color-contrast"})
        w, h = WIDTH * self.scale, HEIGHT * self.scale
        # It fills the width or the height, as far as whole device pixels per tile allow.
        gap = min(self.viewport[0] - w, self.viewport[1] - h)
        self.assertGreaterEqual(gap, 0)
        self.assertLess(gap, max(WIDTH, HEIGHT) / (layout.TILES[0][2] * self.current_ratio))
        self.assertEqual(self.board(), SOLVED)  # each tile exactly the picture at this ratio
        # Fonts grow with the panel.
        self.assertEqual(self.js("return parseFloat(getComputedStyle("
                                 "document.getElementById('start')).fontSize)"),
                         round(29 * self.scale))
        # A game started and played by touch.
        self.touch_cell(25)
        wait_for(lambda: self.board()[25:] == [26, 27, 25], "Z to jump right by touch")
        self.start()
        # Two quick taps side by side are two presses, and no zoom.
        shuffled = self.board()
        first, board = self.a_press_that_moves(shuffled)
        second = next(k for k in range(28) if press(board, k) not in (board, shuffled))
        board = press(board, second)
        self.touch_cell(first)
        self.touch_cell(second)
        wait_for(lambda: self.board() == board, "two quick taps to press twice")
        # A double tap on one tile: its first press moves it (the second finds the slab
        # there, which moves nothing), and the page does not zoom.
        k, board = self.a_press_that_moves(board)
        self.touch_cell(k)
        self.touch_cell(k)
        board = self.fence(board, "a double tap")
        self.assertEqual(self.js("return visualViewport.scale"), 1)
        # A finger pulled down from the top, or swept across, neither scrolls nor reloads:
        # the same page still plays the same game. (The finger lands on the panel beside the
        # board, where a press does nothing.)
        self.js("window.__same = true")
        x, y = self.left + 10 * self.scale, self.top + 100 * self.scale
        for dx, dy in ((0, 300), (-200, 0), (0, -300)):
            self.browser.cdp("Input.synthesizeScrollGesture", x=x, y=y, xDistance=dx,
                             yDistance=dy, gestureSourceType="touch", speed=2000)
        board = self.fence(board, "the swipes")
        self.assertEqual(self.js("return [window.__same, scrollX, scrollY, visualViewport.scale]"),
                         [True, 0, 0, 1])
        # Two fingers spread apart zoom the page in, for a player who needs it larger; the
        # game goes on where it was.
        def pinch(apart):
            touch = "Input.dispatchTouchEvent"
            for i in range(21):
                d = 20 + 5 * (i if apart else 20 - i)
                self.browser.cdp(touch, type="touchMove" if i else "touchStart", touchPoints=[
                    {"x": x, "y": y - d, "id": 0}, {"x": x, "y": y + d, "id": 1}])
            self.browser.cdp(touch, type="touchEnd", touchPoints=[])

        pinch(apart=True)
        wait_for(lambda: self.js("return visualViewport.scale") > 1.5, "the page zoomed in")
        self.assertTrue(self.js("return window.__same"))
        pinch(apart=False)
        wait_for(lambda: self.js("return visualViewport.scale") == 1, "the page zoomed out")
        self.fence(board, "the pinches")
        self.assertEqual(self.js("return window.__violations"), [])


class PageOnAPhoneTest(PageOnATouchScreen, PageTest):
    viewport = (390, 844)
    ratio = 3
    mobile = True
    pitch = 130  # 36 layout pixels at 390 / 324 of the window, 3 device pixels each


class PageOnALandscapeTabletTest(PageOnATouchScreen, PageTest):
    viewport = (960, 540)
    ratio = 2
    mobile = True
    pitch = 130  # 36 layout pixels at 540 / 298 of the window, 2 device pixels each


class PageOfflineTest(PageTest):
    """The page's files are kept by its service worker: without the network it opens and
    plays; a new build replaces them, whole."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="lemvaro-site-")
        cls.site = os.path.join(cls.folder.name, "site")
        shutil.copytree(SITE, cls.site)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.folder.cleanup()

    def rebuild(self, title):
        return rebuild(self.site, title)

    def kept_builds(self):
        """The builds kept for the page's folder."""
        return [name.split()[-1] for name in self.js("return caches.keys()")
                if name.startswith(f"lemvaro {self.browser.url} ")]

    def offline_reload(self):
        self.browser.set_offline(True)
        try:
            self.browser.get(self.url)
            self.wait_for_the_page()
            self.assertEqual(self.board(), SOLVED)
            self.start()
            board = self.fence(self.board(), "a press without the network")
            return self.js("return document.querySelector('title').textContent"), board
        finally:
            self.browser.set_offline(False)

    def test_plays_offline_and_a_new_build_replaces_the_old(self):
        with open(os.path.join(self.site, "sw.js"), encoding="utf-8") as f:
            first = re.search(r"const BUILD = '(\w+)'", f.read()).group(1)
        wait_for(lambda: self.js("return !!navigator.serviceWorker.controller"),
                 "the service worker to take the page")
        wait_for(lambda: self.kept_builds() == [first], "the files kept")
        title, _ = self.offline_reload()
        self.assertEqual(title, layout.CAPTION)
        self.assertEqual(self.js("return window.__violations"), [])
        # Back online, a new build: the next load shows it, and its worker keeps it instead.
        second = self.rebuild(" Lemvaro, rebuilt")
        self.assertNotEqual(second, first)
        self.browser.get(self.url)
        self.wait_for_the_page()
        self.assertEqual(self.js("return document.querySelector('title').textContent"),
                         " Lemvaro, rebuilt")
        wait_for(lambda: self.kept_builds() == [second], "the new build kept")
        title, _ = self.offline_reload()
        self.assertEqual(title, " Lemvaro, rebuilt")


class PageBeforeItsGameTest(PageTest):
    """The page before its game is ready and without it, its files answered as the test
    rules: held (a slow connection), missing, refused, or not at all (the network gone)."""
    # (A page left failed, or a rule left behind, would spoil the next test: each test
    # clears its rules.)
    scripts = (THROW_WHEN_ASKED,)

    @classmethod
    def setUpClass(cls):
        cls.rules_folder = tempfile.TemporaryDirectory(prefix="lemvaro-rules-")
        cls.rules = cls.rules_folder.name
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.rules_folder.cleanup()

    def setUp(self):
        self.set_ratio(self.ratio)
        # Every file asked of the server: one the browser kept from an earlier load would
        # never meet the rule.
        self.browser.cdp("Network.enable")
        self.browser.cdp("Network.setCacheDisabled", cacheDisabled=True)
        # A first visit: no kept copy of the page's service worker answers instead (which it
        # does for a file missing or refused once it has one: PageOnASharedHostTest).
        self.browser.cdp("Network.setBypassServiceWorker", bypass=True)

    def rule(self, name, rule):
        """How the server answers `name` from now on: "hold", a status, or None (served)."""
        path = os.path.join(self.rules, name)
        if rule is None:
            os.remove(path)
        else:
            with open(path + ".new", "w") as f:
                f.write(rule)
            os.replace(path + ".new", path)

    def hold_the_game(self):
        """Keeps the game's WebAssembly from the page until the test serves it (rule(name,
        None)), or until the test ends."""
        self.rule("lemvaro.wasm", "hold")
        self.addCleanup(lambda: os.path.exists(os.path.join(self.rules, "lemvaro.wasm")) and
                        self.rule("lemvaro.wasm", None))

    def open_page(self):
        """Opens the page without waiting for its load: its script may never arrive."""
        self.browser.cdp("Page.navigate", url=self.browser.url)
        wait_for(lambda: self.js("return !!document.getElementById('window')?.dataset.load"),
                 "the panel, with the page's script for its loading")

    def click_by_id(self, id):
        r = self.js(f"return document.getElementById('{id}').getBoundingClientRect().toJSON()")
        self.click(r["left"] + r["width"] / 2, r["top"] + r["height"] / 2)

    def state(self):
        return self.js("""return {tiles: !document.getElementById('tiles').hidden,
                    picture: !!document.getElementById('firstBoard'),
                    start: !document.getElementById('start').hidden,
                    failure: document.getElementById('failure').textContent,
                    retry: !document.getElementById('retry').hidden,
                    focus: document.activeElement.id,
                    ready: performance.getEntriesByName('lemvaro-board').length === 1};""")

    def test_start_pressed_while_the_game_loads_starts_it_once_ready(self):
        self.hold_the_game()
        self.open_page()
        # The page's first board and a start that looks ready, with the focus.
        wait_for(lambda: self.state()["focus"] == "start", "start to have the focus")
        self.assertEqual(self.state(), {"tiles": False, "picture": True,
                                        "start": True, "failure": "", "retry": False,
                                        "focus": "start", "ready": False})
        self.assert_accessible(allowed={"color-contrast"})
        self.click_by_id("start")
        # Space on start is a press of it as well; the two make one game.
        self.key(" ", "Space", 32, " ")
        self.assertFalse(self.state()["ready"])
        self.rule("lemvaro.wasm", None)
        self.wait_for_the_page()
        wait_for(lambda: None not in (b := self.board()) and b != SOLVED,
                 "the press kept to shuffle the board")
        shuffled = self.board()
        self.assertEqual(self.js("return window.__violations"), [])
        self.fence(shuffled, "one game started, not two")
        wait_for(lambda: self.clock() != "00:00", "the clock to run")

    def test_a_game_won_by_a_screen_readers_presses_alone_sounds_its_win(self):
        # Start pressed as the game loads, every tile then pressed by a screen reader's click
        # (no pointer, no key): no input the page's game has seen makes the sound ready but
        # those clicks.
        self.hold_the_game()
        self.open_page()
        wait_for(lambda: self.state()["focus"] == "start", "start to have the focus")
        self.click_by_id("start")
        self.rule("lemvaro.wasm", None)
        self.wait_for_the_page()
        wait_for(lambda: SOLVED != (b := self.js(BOARD_BY_NAMES)) and None not in b,
                 "the kept press to shuffle the board")
        for k in solve(self.js(BOARD_BY_NAMES)):
            self.js(f"document.querySelectorAll('#window .tile')[{k}].click()")
        wait_for(self.message_shown, "the win")
        wait_for(lambda: self.js("return window.__tones") == 1, "the win's sound")

    def test_a_load_that_fails_is_said_with_a_way_to_try_again(self):
        # (the file, how the server answers it, what the page says): the network gone as the
        # page loads for the first time (no answer), the game's file missing, the page's script
        # refused; and every file there but the game's code failing as it starts (an engine's
        # fault, planted as the first measure of a text throwing).
        cases = (("lemvaro.wasm", "drop", "lemvaro.wasm"), ("lemvaro.wasm", "404", "lemvaro.wasm"),
                 ("lemvaro.js", "403", "lemvaro.js"), (None, "throws", "could not be started"))
        for name, how, said in cases:
            with self.subTest(name=name, how=how):
                if name:
                    self.rule(name, how)
                else:
                    self.js("sessionStorage.setItem('lemvaro-throw', '1')")
                self.open_page()
                wait_for(lambda: self.state()["failure"], "the page to say the load failed")
                # The focus goes to "try again" once the page's load has settled.
                wait_for(lambda: self.state()["focus"] == "retry", "try again to have the focus")
                state = self.state()
                self.assertIn(said, state["failure"])
                self.assertIn("try again", state["failure"])
                self.assert_accessible(allowed={"color-contrast"})
                if not name:  # what was thrown, kept for the tests to tell an engine's fault
                    self.assertIn("a planted fault", self.js(
                        "return document.getElementById('failure').dataset.error"))
                # No dead board and no dead start: "try again" in its place, with the focus.
                self.assertEqual({k: state[k] for k in ("tiles", "picture", "start",
                                                        "retry", "focus", "ready")},
                                 {"tiles": False, "picture": False,
                                  "start": False, "retry": True, "focus": "retry",
                                  "ready": False})
                nodes = self.browser.cdp("Accessibility.getFullAXTree")["nodes"]
                alert = next(n for n in nodes if n.get("role", {}).get("value") == "alert")
                self.assertIn(said, "".join(
                    c.get("name", {}).get("value", "") for c in nodes
                    if c["nodeId"] in alert.get("childIds", [])))
                if name:
                    self.rule(name, None)
                # Tried again with the file there, or the engine no longer failing: the game.
                self.click_by_id("retry")
                self.wait_for_the_page()
                self.assertEqual(self.board(), SOLVED)
                self.assertEqual(self.state()["failure"], "")


class PageOnASharedHostTest(PageTest):
    """Copies of the page in folders of one origin (/a/, /b/, /c/, under a folder of each
    test's own, so that no test finds another's workers), served by a host that can break:
    each copy keeps its own files for offline play, and a missing, broken or late file never
    reaches the page while a kept copy of its build is there."""
    tests_run = 0

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="lemvaro-host-")
        cls.root = os.path.join(cls.folder.name, "root")
        os.mkdir(cls.root)
        cls.rules = os.path.join(cls.folder.name, "rules")
        os.mkdir(cls.rules)
        cls.site = cls.root
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.folder.cleanup()

    def setUp(self):
        PageOnASharedHostTest.tests_run += 1
        self.base = str(self.tests_run)
        for copy in ("a", "b", "c"):
            shutil.copytree(SITE, self.folder_of(copy))
        self.faults({})
        super().setUp()

    @property
    def url(self):
        return self.address("a")

    def folder_of(self, copy):
        return os.path.join(self.root, self.base, copy)

    def address(self, copy):
        return f"{self.browser.url}{self.base}/{copy}/"

    def path(self, copy, name=""):
        return f"/{self.base}/{copy}/{name}"

    def faults(self, faults):
        """Breaks the host: {path: fault} (see serve.py); and clears its log of requests."""
        with open(os.path.join(self.rules, "faults"), "w", encoding="utf-8") as f:
            json.dump(faults, f)
        with open(os.path.join(self.rules, "requests"), "w", encoding="utf-8"):
            pass

    def requests(self):
        with open(os.path.join(self.rules, "requests"), encoding="utf-8") as f:
            return f.read().split()

    def cache_of(self, copy):
        with open(os.path.join(self.folder_of(copy), "sw.js"), encoding="utf-8") as f:
            build = re.search(r"const BUILD = '(\w+)'", f.read()).group(1)
        return f"lemvaro {self.address(copy)} {build}"

    def caches(self):
        return sorted(self.js("return caches.keys()"))

    def open_copy(self, copy, title=layout.CAPTION):
        """Opens /copy/ and waits for its game, of the build titled `title`."""
        self.browser.get(self.address(copy))
        self.wait_for_the_page()
        self.assertEqual(self.js("return document.querySelector('title').textContent"), title)

    def kept(self, copy):
        """Opens /copy/ (unless open already) and waits until its worker has kept its build
        and runs the page. (WebKit leaves a worker installing for good when its page is
        opened again while it installs.)"""
        if self.js("return location.href") != self.address(copy):
            self.open_copy(copy)
        try:
            wait_for(lambda: self.cache_of(copy) in self.caches() and self.js(
                "return navigator.serviceWorker.getRegistration().then((r) => !!r?.active)"),
                f"/{copy}/'s files kept", timeout=30)
        except AssertionError as error:
            state = self.js("return navigator.serviceWorker.getRegistration().then((r) => r &&"
                            " [r.scope, !!r.installing, !!r.waiting, !!r.active])")
            raise AssertionError(f"{error} (registration: {state}, caches: {self.caches()}, "
                                 f"requests: {self.requests()})") from None
        # A page that opened while its worker was still on the way may stay without it (the
        # worker claims the pages there are as it starts); the next load is the worker's.
        if not self.js("return !!navigator.serviceWorker.controller"):
            self.open_copy(copy)
        wait_for(lambda: self.js("return !!navigator.serviceWorker.controller"),
                 f"the service worker to take /{copy}/")

    def mine(self):
        """The caches of this test's copies."""
        return [c for c in self.caches() if c.startswith(f"lemvaro {self.browser.url}"
                                                         f"{self.base}/")]

    def test_two_copies_keep_their_own_files_and_each_plays_offline(self):
        self.kept("a")
        self.kept("b")
        # A new build of /b/ replaces /b/'s files, and leaves /a/'s alone.
        old_b = self.cache_of("b")
        rebuild(self.folder_of("b"), " Lemvaro, beta")
        self.open_copy("b", " Lemvaro, beta")
        wait_for(lambda: self.cache_of("b") in self.caches(), "the new build of /b/ kept")
        wait_for(lambda: old_b not in self.caches(), "the old build of /b/ dropped")
        self.assertEqual(self.mine(), sorted([self.cache_of("a"), self.cache_of("b")]))
        self.browser.set_offline(True)
        try:
            for copy, title in (("a", layout.CAPTION), ("b", " Lemvaro, beta")):
                with self.subTest(copy=copy):
                    self.open_copy(copy, title)
                    self.start()
                    self.fence(self.board(), f"a press on /{copy}/ without the network")
        finally:
            self.browser.set_offline(False)

    def test_a_broken_host_never_reaches_the_page(self):
        self.kept("a")
        # (file, what the host does with it): each time, the game opens, of its own build,
        # and the host was asked for the file.
        cases = (
            ("lemvaro.wasm", "404"),
            ("lemvaro.wasm", "503"),
            ("lemvaro.wasm", "altered"),
            ("lemvaro.wasm", "drop"),
            ("lemvaro.js", "404"),
            ("lemvaro.js", "altered"),
            ("", "500"),  # the page itself
            ("", "drop"),
            ("", "hold"),  # held past the worker's wait for it, until the next case
        )
        for name, fault in cases:
            with self.subTest(file=name or "the page", fault=fault):
                self.faults({self.path("a", name): fault})
                self.open_copy("a")
                self.assertIn(self.path("a", name), self.requests())
                self.start()
                self.fence(self.board(), "a press")
        self.faults({})
        self.assertEqual(self.mine(), [self.cache_of("a")])

    def test_a_page_of_another_build_never_runs_with_the_kept_files(self):
        self.kept("a")
        # A new build on the host, its WebAssembly changed too, and the network gone after
        # its page and script: the kept WebAssembly is the old build's, which the new page
        # refuses.
        rebuild(self.folder_of("a"), " Lemvaro, rebuilt", wasm=True)
        self.faults({self.path("a", "lemvaro.wasm"): "drop"})
        self.browser.get(self.address("a"))
        wait_for(lambda: "lemvaro.wasm" in self.js(
            "return document.getElementById('failure').textContent"),
            "the page to say that its WebAssembly did not arrive")
        self.assertEqual(self.js("return [document.querySelector('title').textContent,"
                                 "performance.getEntriesByName('lemvaro-board').length]"),
                         [" Lemvaro, rebuilt", 0])
        # With the network gone, the kept build opens whole; back, the new build does.
        self.browser.set_offline(True)
        try:
            self.open_copy("a")
        finally:
            self.browser.set_offline(False)
        self.faults({})
        self.open_copy("a", " Lemvaro, rebuilt")

    def test_an_install_that_fails_is_tried_again_for_the_missing_file_alone(self):
        if self.limited("partial install"):
            return
        self.faults({self.path("c", "board-3.png"): "404"})
        self.open_copy("c")
        wait_for(lambda: self.path("c", "board-3.png") in self.requests(), "the install to ask")
        # The worker is not installed; what it did keep stays, for the next try.
        wait_for(lambda: self.js("return navigator.serviceWorker.getRegistration()"
                                 ".then((r) => !r || !(r.installing || r.waiting || r.active))"),
                 "the install to fail")
        self.assertIsNone(self.js("return navigator.serviceWorker.controller"))
        kept = self.js("return caches.open(arguments[0]).then((c) => c.keys())"
                       ".then((keys) => keys.map((r) => r.url))", self.cache_of("c"))
        self.assertIn(self.address("c") + "board-2.png", kept)
        self.assertNotIn(self.address("c") + "board-3.png", kept)
        # The host mended, the next visit installs it, fetching the missing file alone of
        # the files no page needs.
        self.faults({})
        self.open_copy("c")
        wait_for(lambda: self.js("return !!navigator.serviceWorker.controller"),
                 "the service worker to take /c/")
        self.assertIn(self.path("c", "board-3.png"), self.requests())
        self.assertNotIn(self.path("c", "board-2.png"), self.requests())


class PageBeforeItsScriptTest(unittest.TestCase):
    """The page opens on the board before its script has run: with scripts off, the first
    board is on screen at its place, each tile the picture the game draws for the screen."""
    viewport = (640, 480)

    def test_the_first_board_is_the_games_own_at_each_ratio(self):
        if os.environ.get("LEMVARO_BROWSER", "chromium") != "chromium":
            self.skipTest("only Chromium's automation turns the page's scripts off")
        browser = Chromium(SITE)
        self.addCleanup(browser.close)
        browser.cdp("Emulation.setScriptExecutionDisabled", value=True)
        w, h = layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT
        left, top = (self.viewport[0] - w) // 2, (self.viewport[1] - h) // 2
        pitch = layout.TILES[0][2]
        for ratio in (1, 2, 3):
            with self.subTest(ratio=ratio):
                browser.cdp("Emulation.setDeviceMetricsOverride", width=self.viewport[0],
                            height=self.viewport[1], deviceScaleFactor=ratio, mobile=False)
                browser.driver.get("about:blank")
                browser.driver.get(browser.url)
                pictures, side = pictures_at(ratio), pitch * ratio
                x0 = (left + layout.TILES[0][0]) * ratio
                y0 = (top + layout.TILES[0][1]) * ratio

                def tiles():
                    sw, _, rgb = browser.screenshot()
                    return [b"".join(rgb[((y0 + k // 7 * side + j) * sw + x0 + k % 7 * side) * 3:
                                         ((y0 + k // 7 * side + j) * sw + x0 + (k % 7 + 1) * side)
                                         * 3] for j in range(side)) for k in range(28)]

                wait_for(lambda: tiles() == pictures, f"the first board at {ratio}x")
                sw, _, rgb = browser.screenshot()
                self.assertEqual(tuple(rgb[((top + 2) * ratio * sw + (left + 2) * ratio) * 3:][:3]),
                                 BG)
        # Until the game is ready its tiles are not there to press: a screen reader finds
        # "start" as the only button, not 28 without a name.
        nodes = browser.cdp("Accessibility.getFullAXTree")["nodes"]
        buttons = [n.get("name", {}).get("value") for n in nodes
                   if n.get("role", {}).get("value") == "button" and not n.get("ignored")]
        self.assertEqual(buttons, ["start"])


class PageAt2xTest(PageTest):
    ratio = 2

    def test_tiles_are_drawn_for_the_screen_and_redrawn_when_it_changes(self):
        self.assertEqual(self.board(), SOLVED)
        self.assert_accessible(allowed={"color-contrast"})  # as a browser zoomed to 200 %
        self.click_cell(25)
        wait_for(lambda: self.board()[25:] == [26, 27, 25], "Z to jump right")
        # The same page moved to a screen of ratio 1 draws its pictures for it.
        for ratio in (1, 2):
            self.set_ratio(ratio)
            wait_for(lambda: self.board_or_none()[25:] == [26, 27, 25],
                          f"the pictures drawn at {ratio}x")
            self.place_panel()


if __name__ == "__main__":
    unittest.main()
