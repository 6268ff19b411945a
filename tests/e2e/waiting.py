"""Waiting for a condition the program under test brings about in its own time."""
import time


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
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.01)
