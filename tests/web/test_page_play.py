"""The page at play: placing, naming for a screen reader, installing, presses, keys, the
focus, the clock, leaving, the win and its sound; and a keyboard layout told by the browser."""
import time
import unittest

from browser import ALT, CTRL, META, SHIFT
from page_fixture import (BG, CONTROL_TEXT, HEIGHT, PageTest, RED, SOLVED, WIDEST, WIDTH,
                          layout, press, tile_name, wait_for)
from solver import solve  # noqa: E402 (tests/support, on the path page_fixture sets)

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


if __name__ == "__main__":
    unittest.main()
