"""A PC keyboard's physical keys as X numbers them (its keycodes under Xvfb and every X
server with the evdev rules), and a key pressed through XTest by keycode. A key is sent by its
keycode, never by a keysym: given a keysym, the input tools remap a spare keycode to it and so
hide what the keyboard layout really does.

A key is named by what a US keyboard has at its place: "Z" is the key left of X, which types
"y" on a German keyboard and "я" on a Russian one.
"""
from Xlib import X
from Xlib.ext import xtest

# The letter keys, row by row: Q..P, A..L, Z..M.
LETTER_KEYCODES = dict(zip("QWERTYUIOPASDFGHJKLZXCVBNM",
                           list(range(24, 34)) + list(range(38, 47)) + list(range(52, 59))))
# Other keys the tests press.
ESCAPE, DIGIT_1, RETURN, SPACE, SLASH = 9, 10, 36, 65, 61
# Orca's modifier key (its desktop layout: Insert), and the arrow key down.
INSERT, DOWN = 118, 116
MODIFIER_KEYCODES = {"shift": 50, "ctrl": 37, "alt": 64, "altgr": 108}
CAPS_LOCK = 66


def key(d, keycode, modifiers=()):
    """Press and release one physical key through XTest, with modifiers held (or Caps Lock
    on: "caps")."""
    held = [MODIFIER_KEYCODES[m] for m in modifiers if m != "caps"]
    caps = "caps" in modifiers
    if caps:
        _tap(d, CAPS_LOCK)
    for code in held:
        xtest.fake_input(d, X.KeyPress, code)
    _tap(d, keycode)
    for code in reversed(held):
        xtest.fake_input(d, X.KeyRelease, code)
    if caps:
        _tap(d, CAPS_LOCK)
    d.sync()


def letter_key(d, letter, modifiers=()):
    """The key a US keyboard has `letter` ('A'..'Z') on."""
    key(d, LETTER_KEYCODES[letter], modifiers)


def _tap(d, keycode):
    xtest.fake_input(d, X.KeyPress, keycode)
    xtest.fake_input(d, X.KeyRelease, keycode)
