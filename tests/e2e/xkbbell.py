"""Counts the X bells rung on a display, through XKB's bell-notify events.

python-xlib has no XKB module, so the two requests needed are spelled out here: UseExtension,
then SelectEvents for BellNotify on the core keyboard.
"""

from Xlib.display import Display
from Xlib.protocol import rq

_USE_CORE_KBD = 0x100
_BELL_NOTIFY = 8  # the XKB event's own type, in its second byte
_BELL_NOTIFY_MASK = 1 << _BELL_NOTIFY


class _UseExtension(rq.ReplyRequest):
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(0), rq.RequestLength(),
        rq.Card16("wanted_major"), rq.Card16("wanted_minor"))
    _reply = rq.Struct(
        rq.ReplyCode(), rq.Bool("supported"), rq.Card16("sequence_number"),
        rq.ReplyLength(), rq.Card16("server_major"), rq.Card16("server_minor"), rq.Pad(20))


class _SelectEvents(rq.Request):
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(1), rq.RequestLength(),
        rq.Card16("device_spec"), rq.Card16("affect_which"), rq.Card16("clear"),
        rq.Card16("select_all"), rq.Card16("affect_map"), rq.Card16("map"))


class BellCounter:
    """A connection of its own to `display_name` that sees every bell rung there."""

    def __init__(self, display_name):
        self.d = Display(display_name)
        info = self.d.query_extension("XKEYBOARD")
        if not info.present:
            raise RuntimeError("the X server has no XKB")
        self.event_code = info.first_event
        opcode = info.major_opcode
        reply = _UseExtension(display=self.d.display, opcode=opcode, wanted_major=1,
                              wanted_minor=0)
        if not reply.supported:
            raise RuntimeError("XKB 1.0 refused")
        _SelectEvents(display=self.d.display, opcode=opcode, device_spec=_USE_CORE_KBD,
                      affect_which=_BELL_NOTIFY_MASK, clear=0, select_all=_BELL_NOTIFY_MASK,
                      affect_map=0, map=0)
        self.d.sync()
        self.count = 0

    def poll(self):
        """Takes the events that have arrived; returns the number of bells so far."""
        while self.d.pending_events():
            event = self.d.next_event()
            # python-xlib knows no XKB event: it keeps the second byte, XKB's own type, as
            # `detail`.
            if event.type & 0x7F == self.event_code and event.detail == _BELL_NOTIFY:
                self.count += 1
        return self.count

    def close(self):
        self.d.close()
