"""The window's layout and names as the build wrote them from the program's own (layout_dump.cpp
beside this file): LEMVARO_LAYOUT names the file (CTest sets it; by hand,
build/<preset>/tests/e2e/layout.json, or tests/web/layout.json in the web build).

Places are client-area pixels at a scale of 1, as (left, top, width, height).
"""
import json
import os

_path = os.environ.get("LEMVARO_LAYOUT", "")
if not os.path.isfile(_path):
    raise RuntimeError("LEMVARO_LAYOUT must name the layout.json the build writes "
                       f"(got {_path!r})")
with open(_path, encoding="utf-8") as _f:
    _layout = json.load(_f)

CAPTION = _layout["caption"]
CLIENT_WIDTH, CLIENT_HEIGHT = _layout["client"]
TILES = [tuple(r) for r in _layout["tiles"]]  # by cell, 0..27
START_PLACE = tuple(_layout["start"])  # "start"
CLOCK_PLACE = tuple(_layout["clock"])  # the clock
MESSAGE_PLACE = tuple(_layout["message"])  # "Congratulations!"
CREDIT_PLACE = tuple(_layout["credit"])  # the credit line
BACKGROUND = tuple(_layout["background"])  # (r, g, b)
MESSAGE_RED = tuple(_layout["messageRed"])  # the clock and "Congratulations!"
MESSAGE = _layout["messageText"]  # "Congratulations!"
# What a screen reader reads, in its order: "board" (the tiles, BOARD_ROWS rows), then the
# controls by name.
READING_ORDER = _layout["readingOrder"]
BOARD_ROWS = _layout["boardRows"]
# The name a screen reader hears for each picture a tile shows, by picture: "A".."Z", then the
# slab's halves.
TILE_NAMES = _layout["tileNames"]
TICK_MS = _layout["tickMilliseconds"]  # the clock's period
TICK = TICK_MS / 1000  # the same, in seconds


def centre(rect):
    """The middle of a rectangle (rounded down), in the same pixels."""
    left, top, width, height = rect
    return left + width // 2, top + height // 2
