#!/usr/bin/python3
"""Runs the commands README.md gives a new user, exactly as written there, on this clone.

    readme_commands.py show SECTION     prints the command of a README section
    readme_commands.py check WHAT...    runs and judges: play, web, windows, test

Each command is read from the first ```sh block of its README section, so a command that
README changes is the one checked:
  play     "## Play": under a private Xvfb with openbox, until the window " Lemvaro 1.2" is
           shown; then closed by its close box, after which the command must end with 0;
  web      "## Play in a browser": until it says where the page is served and headless
           Chromium loads the page there and the game draws its board; then Ctrl+C;
  windows  "## Windows": run to its end, which must be 0 (it builds and tests the Windows
           program under Wine);
  test     "## Test": the command CI runs (.ci/run must call it, word for word).
"""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

SECTIONS = {"play": "Play", "web": "Play in a browser", "windows": "Windows", "test": "Test"}
TITLE = " Lemvaro 1.2"
# Building the game from nothing on two cores takes a few minutes; this only bounds a hang.
BUILD_LIMIT = 20 * 60


def command(section):
    """The command in the first ```sh block of README's `## section`."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    parts = re.split(r"^## (.+)$", text, flags=re.M)
    bodies = {parts[i].strip(): parts[i + 1] for i in range(1, len(parts) - 1, 2)}
    if section not in bodies:
        raise SystemExit(f"README.md has no section '## {section}'")
    blocks = re.findall(r"^```sh\n(.*?)^```", bodies[section], flags=re.M | re.S)
    if not blocks or len(blocks[0].strip().splitlines()) != 1:
        raise SystemExit(f"README's '## {section}' should open with a ```sh block of one "
                         f"command, not {blocks[:1]!r}")
    return blocks[0].strip()


def started(cmd, env, log):
    """The command run by bash in the clone's folder, as a user types it, in a process group
    of its own so that the whole of it can be interrupted as a terminal's Ctrl+C does."""
    print(f"$ {cmd}", flush=True)
    # A terminal's shell starts a command with Ctrl+C's signal at its default, even where this
    # run was started with it ignored (in the background, or by nohup), which every program
    # started from here would inherit.
    return subprocess.Popen(["bash", "-c", cmd], cwd=ROOT, env=env, stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True,
                            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))


def failed(what, log):
    log.seek(0)
    tail = log.read().decode(errors="replace")[-6000:]
    raise SystemExit(f"{what}\n--- what the command printed (its end) ---\n{tail}")


def check_play():
    from xsession import XSession

    session = XSession()
    try:
        with tempfile.TemporaryFile() as log:
            # The user's own home and the session's display: the build goes into the clone.
            env = dict(session.env, HOME=os.environ.get("HOME", session.tmp))
            proc = started(command(SECTIONS["play"]), env, log)
            deadline = time.monotonic() + BUILD_LIMIT
            window = None
            while window is None:
                if proc.poll() is not None:
                    failed(f"the play command ended ({proc.returncode}) without showing "
                           f"the window {TITLE!r}", log)
                if time.monotonic() > deadline:
                    os.killpg(proc.pid, signal.SIGKILL)
                    failed(f"no window {TITLE!r} after {BUILD_LIMIT} s", log)
                try:
                    window = session.wait_for_window(TITLE, timeout=2)
                except TimeoutError:
                    pass
            session.close_window(window)
            try:
                code = proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                failed("the play command went on after its window was closed", log)
            if code != 0:
                failed(f"the play command ended with {code} once its window was closed", log)
        print(f"play: the window {TITLE!r} opened and closed; the command ended with 0")
    finally:
        session.close()


def page_draws_board(url):
    """Headless Chromium loads `url` and the game draws its board there."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    with tempfile.TemporaryDirectory(prefix="lemvaro-readme-") as profile:
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                     f"--user-data-dir={profile}"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get(url)
            deadline = time.monotonic() + 60
            while not driver.execute_script(
                    "return performance.getEntriesByName('lemvaro-board').length > 0"):
                if time.monotonic() > deadline:
                    raise SystemExit(f"the page at {url} loaded, but the game drew no board")
                time.sleep(0.05)
            return driver.title
        finally:
            driver.quit()


def check_web():
    with tempfile.TemporaryFile() as log:
        proc = started(command(SECTIONS["web"]), dict(os.environ), log)
        try:
            deadline = time.monotonic() + BUILD_LIMIT
            url = None
            while url is None:
                log.seek(0)
                found = re.search(rb"(http://127\.0\.0\.1:\d+)", log.read())
                if found:
                    url = found.group(1).decode() + "/"
                elif proc.poll() is not None:
                    failed(f"the web command ended ({proc.returncode}) before serving the page",
                           log)
                elif time.monotonic() > deadline:
                    failed(f"the web command served nothing after {BUILD_LIMIT} s", log)
                else:
                    time.sleep(0.2)
            # It names the address just before its server listens.
            host, port = url[len("http://"):-1].split(":")
            while True:
                try:
                    socket.create_connection((host, int(port)), timeout=1).close()
                    break
                except OSError:
                    if proc.poll() is not None or time.monotonic() > deadline:
                        failed(f"nothing listens at {url}", log)
                    time.sleep(0.1)
            title = page_draws_board(url)
            if title != TITLE.strip():
                failed(f"the page at {url} is titled {title!r}", log)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGINT)
                try:
                    proc.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
                    failed("the web command did not stop on Ctrl+C", log)
    print(f"web: the page served at {url} loaded in Chromium and the game drew its board")


def check_windows():
    sys.stdout.flush()
    code = started(command(SECTIONS["windows"]), dict(os.environ), None).wait()
    if code != 0:
        raise SystemExit(f"the Windows command ended with {code}")
    print("windows: the command ended with 0")


def check_test():
    cmd = command(SECTIONS["test"])
    with open(os.path.join(ROOT, ".ci", "run"), encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    if cmd not in lines:
        raise SystemExit(f".ci/run does not call README's test command {cmd!r} as written")
    print(f"test: .ci/run calls {cmd!r}")


CHECKS = {"play": check_play, "web": check_web, "windows": check_windows, "test": check_test}


def main(argv):
    if len(argv) == 2 and argv[0] == "show" and argv[1] in SECTIONS:
        print(command(SECTIONS[argv[1]]))
        return
    if not argv or argv[0] != "check" or not set(argv[1:]) <= set(CHECKS) or len(argv) < 2:
        raise SystemExit(__doc__)
    for what in argv[1:]:
        CHECKS[what]()


if __name__ == "__main__":
    main(sys.argv[1:])
