"""The page's load: a game held back or failing to arrive, offline play through the service
worker, new builds replacing old ones, and copies on a shared, broken host."""
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from page_fixture import (BOARD_BY_NAMES, PageTest, SITE, SOLVED, layout, wait_for)
from solver import solve  # noqa: E402 (tests/support, on the path page_fixture sets)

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


if __name__ == "__main__":
    unittest.main()
