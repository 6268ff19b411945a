"""How the page looks: every look a player may ask for (more contrast, forced colours), text
that fits, small and touch screens, the first board and the tiles at each device pixel ratio."""
import os
import unittest

from browser import Chromium
from page_fixture import (BG, BOARD_BY_NAMES, CONTROL_TEXT, HEIGHT, PageTest, SITE, SOLVED,
                          WIDEST, WIDTH, layout, pictures_at, press, wait_for)
# From tests/e2e, on the path page_fixture sets.
from contrast import contrast, ground_and_ink  # noqa: E402
from solver import solve  # noqa: E402

# A face much wider than the Gothic faces, standing in for the first of them.
WIDE_FACE = """
document.fonts.add(new FontFace('\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af',
                                'local("IPAPGothic")', { sizeAdjust: '170%' }));
"""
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
