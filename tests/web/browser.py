"""The page's browsers, each with a fresh profile and a folder served from 127.0.0.1 by
serve.py, behind one set of calls (load, script, viewport, mouse, touch, keys, screenshot,
offline, a player's reload), so that the page's suite is written once:

- Chromium: Debian's headless Chromium, driven through its DevTools protocol (with
  python3-selenium and chromium-driver, and a DevTools session of its own, with
  python3-trio-websocket, where chromium-driver would answer a dialog by itself);
- Firefox: Debian's firefox-esr, headless, over WebDriver BiDi with puppeteer-core from npm
  (firefox/drive.mjs; nothing downloaded);
- WebKit: the MiniBrowser of Debian's WebKitGTK through its WebDriver (webkit2gtk-driver)
  and python3-selenium, on an Xvfb of its own.

What an engine's automation cannot do is in its `limits`, each with the reason; the suite
names the limit where it meets one. Used by the page's tests and its benchmark.
open_browser() picks the engine by LEMVARO_BROWSER (chromium, the default; firefox; webkit)."""
import base64
import functools
import json
import os
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.request

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.common.exceptions import NoAlertPresentException, WebDriverException
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

sys.path.insert(0, os.path.join(HERE, "..", "support"))  # helpers every suite shares
from waiting import wait_for  # noqa: E402

import trio
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from trio_websocket import open_websocket_url

# CDP's modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8


def png_to_rgb(png):
    """(width, height, RGB bytes) of a PNG, through ImageMagick."""
    out = subprocess.run(["convert", "png:-", "-format", "%w %h\n", "-write", "info:-",
                          "rgb:-"], input=png, stdout=subprocess.PIPE, check=True).stdout
    size, pixels = out.split(b"\n", 1)
    w, h = map(int, size.split())
    return w, h, pixels


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """A folder served on a port of 127.0.0.1, until stop(); start() serves it again on the
    same port. `rules`, a folder, changes how files are answered (see serve.py)."""

    def __init__(self, folder, rules=None):
        self.folder = folder
        self.rules = rules
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.process = None
        self.start()

    def start(self):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "serve.py"), str(self.port), self.folder]
            + ([self.rules] if self.rules else []),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(self.up, "the test's web server to answer")

    def up(self):
        """Whether the server takes a connection."""
        try:
            socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
            return True
        except OSError:
            return False

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(timeout=10)
            self.process = None



# The code of the key that types each character on a US keyboard: what an engine's automation
# gives a key sent by its value.
US_CODES = {**{chr(c): f"Key{chr(c).upper()}" for c in range(ord("a"), ord("z") + 1)},
            **{chr(c): f"Key{chr(c)}" for c in range(ord("A"), ord("Z") + 1)},
            **{str(d): f"Digit{d}" for d in range(10)},
            " ": "Space", ";": "Semicolon", ",": "Comma", "Enter": "Enter", "Tab": "Tab",
            "Escape": "Escape"}


class Browser:
    """One engine with a fresh profile, and the folder `site` served on a port of 127.0.0.1
    (further folders, each on a port of its own, in `extra`)."""
    engine = ""
    # What this engine's automation cannot do, by name, with the reason.
    limits = {}

    def __init__(self, site, extra_sites=(), rules=None):
        self.server = Server(site, rules)
        self.url = self.server.url
        # Further folders, each on a port of its own (the benchmark's bare page).
        self.extra = [Server(s, rules) for s in extra_sites]
        self.init_scripts = []

    def answers(self):
        """Whether the engine still runs a script in the page."""
        try:
            return self.js("return 1") == 1
        except Exception:
            return False

    def can_type(self, key, code):
        """Whether the automation can send a key with this value and code."""
        return "layouts" not in self.limits or US_CODES.get(key) == code

    def set_offline(self, offline):
        """The network gone, or back: the server stops answering, so that nothing (a service
        worker's fetch included) reaches it; back, it serves again on the same port."""
        if offline:
            self.server.stop()
        else:
            self.server.start()

    def _stop_servers(self):
        for server in [self.server] + self.extra:
            server.stop()


class Chromium(Browser):
    """Chromium with a fresh profile, driven through its DevTools protocol; `env`, when
    given, is the whole environment of the browser and its driver."""
    engine = "Chromium"
    limits = {}

    def __init__(self, site, extra_sites=(), rules=None, headless=True, env=None, app=False):
        super().__init__(site, extra_sites, rules)
        self.profile = tempfile.TemporaryDirectory(prefix="lemvaro-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        # Not headless: a window on the display the environment names, its page's
        # accessibility tree given to the desktop's screen readers.
        shown = () if headless else ("--force-renderer-accessibility",)
        # As an app: a window of the page alone, without tabs and address bar.
        if app:
            shown += (f"--app={self.url}",)
        for flag in (("--headless",) if headless else shown) + (
                "--no-sandbox", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                "--autoplay-policy=no-user-gesture-required",
                f"--user-data-dir={self.profile.name}"):
            options.add_argument(flag)
        if not headless:
            # No bar saying that the browser is driven, which a screen reader would read.
            options.add_experimental_option("excludeSwitches", ["enable-automation"])
        try:
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver", env=env),
                                           options=options)
        except Exception:
            self._stop_servers()
            raise
        self.js = self.driver.execute_script

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def get(self, url):
        self.driver.get(url)

    def add_init_script(self, source):
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=source)

    def set_viewport(self, width, height, ratio, mobile):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=ratio, mobile=mobile)
        if mobile:
            self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # Headless Chromium hands the new ratio to the page (media queries, devicePixelRatio's
        # change) only when it next syncs the screen's properties, which a clipped screenshot
        # does at once.
        self.cdp("Page.captureScreenshot", format="png",
                 clip={"x": 0, "y": 0, "width": 1, "height": 1, "scale": 1})

    def click(self, x, y, button="left", count=1):
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                     clickCount=count)

    def touch(self, x, y):
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key_down(self, key, code, vk, text=None, modifiers=0, repeat=False):
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                "modifiers": modifiers, "autoRepeat": repeat}
        if text and not modifiers & (CTRL | META):
            down["text"] = text
        self.cdp("Input.dispatchKeyEvent", **down)

    def key_up(self, key, code, vk, modifiers=0):
        self.cdp("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                 windowsVirtualKeyCode=vk, modifiers=modifiers)

    def screenshot(self):
        """(width, height, RGB bytes) of the whole viewport in device pixels."""
        shot = self.cdp("Page.captureScreenshot", format="png")
        return png_to_rgb(base64.b64decode(shot["data"]))

    def set_offline(self, offline):
        """As without a network: the page's requests fail (DevTools' emulation), and the
        server stops answering."""
        self.cdp("Network.enable")
        self.cdp("Network.emulateNetworkConditions", offline=offline, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
        super().set_offline(offline)

    def reload_as_a_player(self, accept):
        """Reloads the page as a script or a player would, through its own DevTools session
        (chromium-driver would accept a beforeunload dialog by itself), answering the dialog,
        if one opens, with `accept`. Returns the dialog's type, or None when none opened and
        the page reloaded."""
        address = self.driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        with urllib.request.urlopen(f"http://{address}/json") as answer:
            page = next(t for t in json.load(answer) if t["type"] == "page")

        async def reload():
            async with open_websocket_url(page["webSocketDebuggerUrl"]) as ws:
                await ws.send_message(json.dumps({"id": 1, "method": "Page.enable"}))
                await ws.send_message(json.dumps({
                    "id": 2, "method": "Runtime.evaluate",
                    "params": {"expression": "location.reload()"}}))
                dialog = None
                with trio.fail_after(10):
                    while True:
                        event = json.loads(await ws.get_message())
                        method = event.get("method")
                        if method == "Page.javascriptDialogOpening":
                            dialog = event["params"]["type"]
                            await ws.send_message(json.dumps({
                                "id": 3, "method": "Page.handleJavaScriptDialog",
                                "params": {"accept": accept}}))
                        elif method == "Page.javascriptDialogClosed" and not accept:
                            return dialog  # the page stays as it was
                        elif method == "Page.loadEventFired":
                            return dialog  # a new page
        return trio.run(reload)

    def close(self):
        try:
            self.driver.quit()
        finally:
            self._stop_servers()
            self.profile.cleanup()


def webdriver_limits(protocol):
    """What an engine driven over `protocol` alone (no DevTools) cannot do."""
    return {
        "devtools": "no DevTools protocol (installability, gestures, scripts off)",
        "layouts": f"{protocol} sends a key by its value, with the code of a US keyboard",
        "repeat": f"{protocol} has no auto-repeated key",
    }


@functools.cache
def npm_registry_answers():
    """Whether npm's registry (as npm is set up here) answers, asked once."""
    return subprocess.run(["npm", "ping"], capture_output=True, timeout=300).returncode == 0


class Firefox(Browser):
    """Firefox ESR, headless, through firefox/drive.mjs (puppeteer-core over WebDriver BiDi)."""
    engine = "Firefox"
    limits = {
        **webdriver_limits("WebDriver BiDi"),
        "touch": "headless Firefox on a desktop makes no touch events of WebDriver's touches",
        "mobile": "WebDriver BiDi emulates no phone (coarse pointer, touch screen)",
    }
    MODIFIERS = ((SHIFT, "Shift"), (CTRL, "Control"), (ALT, "Alt"), (META, "Meta"))

    def __init__(self, site, extra_sites=(), rules=None):
        # The build's copy, beside the packages npm installed for it (LEMVARO_FIREFOX_DRIVER).
        script = os.environ.get("LEMVARO_FIREFOX_DRIVER",
                                os.path.join(HERE, "firefox", "drive.mjs"))
        self.require_driver(os.path.dirname(script))
        super().__init__(site, extra_sites, rules)
        self.profile = tempfile.TemporaryDirectory(prefix="lemvaro-firefox-")
        self.process = subprocess.Popen(["/usr/bin/node", script, self.profile.name],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env={**os.environ, "PUPPETEER_SKIP_DOWNLOAD": "1"})

    @staticmethod
    def require_driver(folder):
        """Skips where the build could not install puppeteer-core beside the driver, saying
        why (the reason the build kept); under CI (CI set), where npm's registry answers, that
        is a failure instead: the tests must not go missing there."""
        if os.path.isfile(os.path.join(folder, "node_modules", "puppeteer-core", "package.json")):
            return
        try:
            with open(os.path.join(folder, "npm-ci-failed.txt"), encoding="utf-8") as f:
                why = f.read().strip()
        except FileNotFoundError:
            why = "the build has not installed puppeteer-core (npm ci)"
        if os.environ.get("CI") and npm_registry_answers():
            raise RuntimeError("under CI the Firefox page tests must run, and npm's "
                               f"registry answers, but puppeteer-core is missing: {why}")
        raise unittest.SkipTest(f"The Firefox page tests did not run: {why}")

    def call(self, op, *args):
        self.process.stdin.write(json.dumps({"op": op, "args": args}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox driver ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"Firefox: {op}: {answer['error']}")
        return answer["value"]

    def get(self, url):
        self.call("get", url)

    def js(self, script, *args):
        return self.call("js", script, args)

    def add_init_script(self, source):
        self.call("addInitScript", source)

    def set_viewport(self, width, height, ratio, mobile):
        self.call("viewport", width, height, ratio)

    def click(self, x, y, button="left", count=1):
        """A press and release; the engine counts quick clicks itself (`count` is
        Chromium's)."""
        self.call("click", x, y, button, 1)

    def touch(self, x, y):
        self.call("touch", x, y)

    def _key(self, op, key, modifiers):
        held = [name for bit, name in self.MODIFIERS if modifiers & bit]
        if op == "keyDown":
            for name in held:
                self.call("keyDown", name)
        self.call(op, key)
        if op == "keyUp":
            for name in reversed(held):
                self.call("keyUp", name)

    def key_down(self, key, code, vk, text=None, modifiers=0, repeat=False):
        self._key("keyDown", key, modifiers)

    def key_up(self, key, code, vk, modifiers=0):
        self._key("keyUp", key, modifiers)

    def screenshot(self):
        return png_to_rgb(base64.b64decode(self.call("screenshot")))

    def reload_as_a_player(self, accept):
        return self.call("reload", accept)

    def close(self):
        try:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        finally:
            self._stop_servers()
            self.profile.cleanup()


def open_browser(site, extra_sites=(), rules=None, engine=None):
    """The engine LEMVARO_BROWSER names (chromium, firefox or webkit)."""
    engine = engine or os.environ.get("LEMVARO_BROWSER", "chromium")
    return {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[engine](
        site, extra_sites, rules)


class WebKit(Browser):
    """WebKitGTK's MiniBrowser through WebKitWebDriver (Selenium), on an Xvfb of its own."""
    engine = "WebKit"
    limits = {
        **webdriver_limits("WebDriver"),
        "touch": "WebKitGTK's WebDriver makes no touch events",
        "mobile": "WebKitGTK's WebDriver emulates no phone (coarse pointer, touch screen)",
        "ratio": "WebKitGTK's WebDriver sets no device pixel ratio (the X screen's is 1)",
        "init": "WebDriver runs no script before the page's own: the tests' notes start "
                "once the page has loaded",
        "prompt": "WebKitGTK's WebDriver answers a page's beforeunload dialog itself, unseen",
        "partial install": "WebKitGTK drops what a service worker's failed install kept, so "
                           "its next try fetches every file again",
    }

    def __init__(self, site, extra_sites=(), rules=None):
        super().__init__(site, extra_sites, rules)
        self.xvfb = None
        self.driver = None
        try:
            self.display = self._start_xvfb()
            options = webdriver.WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            display = os.environ.get("DISPLAY")
            os.environ["DISPLAY"] = f":{self.display}"  # for the driver and the browser
            try:
                self.driver = webdriver.WebKitGTK(
                    executable_path="/usr/bin/WebKitWebDriver", options=options,
                    service_log_path=os.devnull)
            finally:
                if display is None:
                    del os.environ["DISPLAY"]
                else:
                    os.environ["DISPLAY"] = display
        except Exception:
            self.close()
            raise

    def _start_xvfb(self):
        number = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                      and not os.path.exists(f"/tmp/.X{n}-lock"))
        self.xvfb = subprocess.Popen(
            ["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-dpi", "96",
             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{number}") or
                 self.xvfb.poll() is not None, "Xvfb to start")
        if self.xvfb.poll() is not None:
            raise RuntimeError("Xvfb did not start")
        return number

    def get(self, url):
        self.driver.get(url)
        self._run_init_scripts()

    def _run_init_scripts(self):
        for source in self.init_scripts:
            self.driver.execute_script(source)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def add_init_script(self, source):
        self.init_scripts.append(source)

    def set_viewport(self, width, height, ratio, mobile):
        """The window sized so that its viewport is width x height: larger by what its frame
        takes, the difference between the window and its viewport as they stand. WebKit
        applies a size in its own time, so the viewport is waited for; one read while an
        earlier size was still on its way gives a wrong frame, and the next try mends it."""
        want = [width, height]
        viewport = lambda: self.js("return [innerWidth, innerHeight]")  # noqa: E731
        for _ in range(3):
            inner = viewport()
            if inner == want:
                return
            outer = self.driver.get_window_size()
            self.driver.set_window_size(outer["width"] + width - inner[0],
                                        outer["height"] + height - inner[1])
            try:
                wait_for(lambda: viewport() == want, "the viewport's size", timeout=5)
                return
            except AssertionError:
                pass
        raise AssertionError(f"the viewport stays {viewport()}, not {want}")

    def click(self, x, y, button="left", count=1):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y))
        which = MouseButton.RIGHT if button == "right" else MouseButton.LEFT
        # The engine counts quick clicks itself (`count` is Chromium's).
        actions.pointer_action.pointer_down(which).pointer_up(which)
        actions.perform()

    def touch(self, x, y):
        raise NotImplementedError(self.limits["touch"])

    SPECIAL = {" ": Keys.SPACE, "Enter": Keys.ENTER, "Tab": Keys.TAB, "Escape": Keys.ESCAPE}
    MODIFIERS = ((SHIFT, Keys.SHIFT), (CTRL, Keys.CONTROL), (ALT, Keys.ALT), (META, Keys.META))

    def _key(self, down, key, modifiers):
        chain = ActionChains(self.driver)
        held = [value for bit, value in self.MODIFIERS if modifiers & bit]
        value = self.SPECIAL.get(key, key)
        if down:
            for m in held:
                chain.key_down(m)
            chain.key_down(value)
        else:
            chain.key_up(value)
            for m in reversed(held):
                chain.key_up(m)
        chain.perform()

    def key_down(self, key, code, vk, text=None, modifiers=0, repeat=False):
        self._key(True, key, modifiers)

    def key_up(self, key, code, vk, modifiers=0):
        self._key(False, key, modifiers)

    def screenshot(self):
        return png_to_rgb(self.driver.get_screenshot_as_png())

    def reload_as_a_player(self, accept):
        """Reloads through the page's own script, answering a beforeunload dialog (WebDriver's
        alert), if one opens, with `accept`. Returns the dialog's type, or None when none
        opened and the page reloaded."""
        self.driver.execute_script("window.__old = true; setTimeout(() => location.reload())")
        dialog = None

        def settled():
            """"stayed" once a dialog was answered with no, "reloaded" once the new page
            is in."""
            nonlocal dialog
            try:
                alert = self.driver.switch_to.alert
                dialog = "beforeunload"
                alert.accept() if accept else alert.dismiss()
                if not accept:
                    return "stayed"
            except NoAlertPresentException:
                pass
            try:
                if self.js("return !window.__old && document.readyState === 'complete'"):
                    return "reloaded"
            except WebDriverException:
                pass  # a dialog that opened meanwhile
            return None
        if wait_for(settled, "the page to reload") == "stayed":
            return dialog
        self._run_init_scripts()
        return dialog

    def close(self):
        try:
            if self.driver:
                self.driver.quit()
        finally:
            self._stop_servers()
            if self.xvfb:
                self.xvfb.terminate()
                self.xvfb.wait(timeout=10)
