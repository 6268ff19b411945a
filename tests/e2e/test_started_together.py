"""The game started together with the desktop: an autostart entry, a .xinitrc that runs the
game beside the window manager, a session restored at login.

A window manager that is starting up may take the game's map request and never act on it;
the window must still come, every time, and stand where the placement rule puts it. Each
run is a new X server on which the game and the window manager start a few tens of
milliseconds apart, in one order or the other; enough runs that a fault of one start in six
cannot pass by luck. LEMVARO_BIN names the program.
"""
import itertools
import os
import signal
import subprocess
import sys
import time
import unittest

from Xlib import X, display as xdisplay

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from waiting import wait_for  # noqa: E402
from xsession import WindowManagerEnded, XSession  # noqa: E402
import test_desktops as desktops  # noqa: E402

BIN = desktops.BIN
RUNS = 30
# How far apart the two start, in seconds: the game first, then the manager (or the other way
# round, every other run).
GAPS = (0.0, 0.01, 0.025, 0.05)


class StartedTogetherTest(desktops.DesktopCase):
    def start_together(self, wm, game_first, gap):
        """A new X server, with the game and `wm` started `gap` seconds apart; the game's
        window once it is mapped, framed and still."""
        x = XSession(wm=None)
        self.x = x
        try:
            if game_first:
                proc = x.start_program([BIN])
                time.sleep(gap)
                x.start_window_manager(wm)
            else:
                x.start_window_manager(wm)
                time.sleep(gap)
                proc = x.start_program([BIN])
            return x, desktops.Run(x, proc=proc)
        except BaseException:
            x.close()
            raise

    def check(self, wm):
        for run, gap in zip(range(RUNS), itertools.cycle(GAPS)):
            game_first = run % 2 == 0
            with self.subTest(run=run, game_first=game_first, gap=gap):
                for attempt in (1, 2):
                    try:
                        x, started = self.start_together(wm, game_first, gap)
                        break
                    except WindowManagerEnded as ended:
                        # The desktop failed, not the program: the run starts again.
                        if attempt == 2:
                            raise
                        print(f"\n{wm} ended as it started ({ended}): the run starts again on a "
                              "new X server", file=sys.stderr)
                try:
                    self.assertCentredOn(started, (0, 0, x.width, x.height), jump_allowed=True)
                finally:
                    started.close()
                    x.close()

    def test_openbox(self):
        self.check("openbox")

    def test_mutter(self):
        self.check("mutter")

    def test_kwin_x11(self):
        self.check("kwin_x11")

    @staticmethod
    def stop_idle(x, wm):
        """Stops `wm` (SIGSTOP) at a moment it does not hold the X server: stopped inside a
        grab, it would leave every other client waiting, the program included."""
        for _ in range(10):
            wm.send_signal(signal.SIGSTOP)
            try:
                subprocess.run(["xdotool", "getmouselocation"], env=x.env, check=True,
                               stdout=subprocess.DEVNULL, timeout=5)
                return
            except subprocess.TimeoutExpired:
                wm.send_signal(signal.SIGCONT)  # let it finish what it holds the server for
                wait_for(lambda: subprocess.run(["xdotool", "getmouselocation"], env=x.env,
                                                stdout=subprocess.DEVNULL).returncode == 0,
                         "the X server to answer again", 30)
        raise AssertionError(f"{x.wm} held the X server every time it was stopped")

    def test_manager_replaced_while_the_first_show_waits(self):
        """The window manager that was asked about the frame is stopped before it answers and
        replaced by another: the first show waits for an answer that never comes."""
        x = XSession(wm="openbox")
        self.x = x
        self.addCleanup(x.close)
        old = x.wm_proc
        watch = xdisplay.Display(x.name)  # sees the program's request to the window manager
        self.addCleanup(watch.close)
        request = watch.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
        watch.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        watch.sync()
        self.stop_idle(x, old)
        proc = x.start_program([BIN])

        def asked():
            while watch.pending_events():
                event = watch.next_event()
                if event.type == X.ClientMessage and event.client_type == request:
                    return True
            return False
        wait_for(asked, "the program to ask the window manager about the frame", 30)
        x.start_window_manager("openbox", "--replace")
        old.kill()  # stopped, it cannot hand over: its end does
        started = desktops.Run(x, proc=proc)
        self.addCleanup(started.close)
        self.assertCentredOn(started, (0, 0, x.width, x.height), jump_allowed=True)
        self.assertEqual(started.size(), desktops.CLIENT)


if __name__ == "__main__":
    unittest.main()
