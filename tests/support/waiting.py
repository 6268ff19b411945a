"""Waiting for a condition the program under test brings about in its own time: the one
harness every end-to-end suite waits with. None of it sleeps a fixed time before a check."""
import time

# How often a condition is looked at.
POLL = 0.01
# How long a window's place, or a picture, stays unchanged before it counts as settled.
STILL = 0.5


def wait_for(condition, what, timeout=10.0, before_each=None):
    """condition()'s first true result, polled until `timeout` seconds have passed; a test
    failure naming `what` after that. `before_each` runs before every look (to pump events)."""
    deadline = time.monotonic() + timeout
    while True:
        if before_each:
            before_each()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(POLL)


def wait_until_still(read, what, still_for, timeout=20.0, ready=None):
    """read()'s value once it has stayed the same for `still_for` seconds (and, when given,
    ready(value) holds): for what settles in steps, such as a window that the window
    manager may still move, or pixels that Wine copies to the screen in batches. Returns
    (the first value read, the settled value); a test failure naming `what` after
    `timeout` seconds."""
    first = value = read()
    since = time.monotonic()
    deadline = since + timeout
    while True:
        now = time.monotonic()
        if now - since >= still_for and (ready is None or ready(value)):
            return first, value
        if now > deadline:
            what = what() if callable(what) else what
            raise AssertionError(f"timed out waiting for {what} (last seen: {value!r})")
        time.sleep(POLL)
        new = read()
        if new != value:
            value, since = new, time.monotonic()


def holds_for(condition, what, duration):
    """Checks that condition() stays true for `duration` seconds: for a duration that is
    itself the point (a stopped clock shows no new second for two ticks)."""
    end = time.monotonic() + duration
    while True:
        if not condition():
            raise AssertionError(f"{what} stopped holding")
        if time.monotonic() >= end:
            return
        time.sleep(POLL)
