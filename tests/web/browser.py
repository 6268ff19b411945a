"""Debian's headless Chromium with a fresh profile, driven through its DevTools protocol (with
python3-selenium and chromium-driver, and a DevTools session of its own, with
python3-trio-websocket, where chromium-driver would answer a dialog by itself), and a folder
served from 127.0.0.1 by serve.py. Used by the page's tests and its benchmark."""
import base64
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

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
            [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "serve.py"),
             str(self.port), self.folder, *([self.rules] if self.rules else [])], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while True:  # the server is up when it answers
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(timeout=10)
            self.process = None


class Browser:
    """Chromium with a fresh profile and the folder `site` served on a port of 127.0.0.1;
    `env`, when given, is the whole environment of the browser and its driver."""

    def __init__(self, site, extra_sites=(), rules=None, headless=True, env=None, app=False):
        self.server = Server(site, rules)
        self.url = self.server.url
        # Further folders, each on a port of its own (the benchmark's bare page).
        self.extra = [Server(s) for s in extra_sites]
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

    def screenshot(self):
        """(width, height, RGB bytes) of the whole viewport in device pixels."""
        shot = self.cdp("Page.captureScreenshot", format="png")
        return png_to_rgb(base64.b64decode(shot["data"]))

    def set_offline(self, offline):
        """The network gone, or back: the page's requests fail as without a network, and the
        server stops answering, so that nothing (a service worker's fetch included) reaches
        it; back, it serves again on the same port."""
        self.cdp("Network.enable")
        self.cdp("Network.emulateNetworkConditions", offline=offline, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
        if offline:
            self.server.stop()
        else:
            self.server.start()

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

    def _stop_servers(self):
        for server in [self.server] + self.extra:
            server.stop()

    def close(self):
        try:
            self.driver.quit()
        finally:
            self._stop_servers()
            self.profile.cleanup()
