"""Presses that bring a board back to order, so that a test can win a game on the screen.

A board is a list of 28 values, row by row (0..25 the letters A..Z, 26 and 27 the slab's
halves). The tiles are put in place a few at a time, top rows first, then the bottom two rows
column by column; each step is a breadth-first search over where the slab and the tiles of
that step stand, never moving a tile already in place. When a step has no solution with the
tiles placed so far held still, the last of them joins it.
"""
from collections import deque

COLUMNS, ROWS, CELLS = 7, 4, 28
SLAB = 26  # the slab's left half; its right half (27) stands just right of it


def press(board, x):
    """The board after a press on cell x, as the game's move rule has it."""
    b = list(board)
    s = b.index(SLAB)
    for cells, slab in _moves(s):
        if x in cells:
            return _apply(b, s, cells, slab)
    return b


def _moves(s):
    """The moves open with the slab's left half at s: (cells whose letters move, new slab)."""
    r, c = divmod(s, COLUMNS)
    if r > 0:
        yield (s - COLUMNS, s - COLUMNS + 1), s - COLUMNS  # the two letters above come down
    if r < ROWS - 1:
        yield (s + COLUMNS, s + COLUMNS + 1), s + COLUMNS
    if c > 0:
        yield (s - 1,), s - 1  # the letter on the left jumps to the right
    if c + 2 < COLUMNS:
        yield (s + 2,), s + 1


def _apply(b, s, cells, slab):
    letters = [b[x] for x in cells]
    for x in (s, s + 1):
        b[x] = None
    for x in cells:
        b[x] = None
    if len(cells) == 2:
        b[s], b[s + 1] = letters
    else:
        b[s + 1 if cells[0] < s else s] = letters[0]
    b[slab], b[slab + 1] = SLAB, SLAB + 1
    return b


def _step(board, tiles, held):
    """Presses that bring each of `tiles` (values) to its own cell without moving a cell of
    `held`, or None when there are none."""
    start = (board.index(SLAB), tuple(board.index(t) for t in tiles))
    goal = tuple(tiles)
    seen = {start: None}
    queue = deque([start])
    while queue:
        state = queue.popleft()
        s, places = state
        if places == goal:
            path = []
            while seen[state] is not None:
                state, x = seen[state]
                path.append(x)
            return path[::-1]
        for cells, slab in _moves(s):
            if any(x in held for x in cells):
                continue
            # Where the tracked tiles go: letters that move take the slab's old cells.
            if len(cells) == 2:
                moved = {cells[0]: s, cells[1]: s + 1}
            else:
                moved = {cells[0]: s + 1 if cells[0] < s else s}
            nxt = (slab, tuple(moved.get(p, p) for p in places))
            if nxt not in seen:
                seen[nxt] = (state, cells[0])
                queue.append(nxt)
    return None


# The order the tiles are placed in: the top two rows a tile at a time, then the bottom two
# rows a column at a time; the last three columns' letters together.
PLAN = [[t] for t in range(14)] + [[14, 21], [15, 22], [16, 23], [17, 24], [18, 19, 20, 25]]


def solve(board):
    """Presses (cell numbers) that solve `board`."""
    board = list(board)
    presses = []
    held = []
    for tiles in PLAN:
        tiles = list(tiles)
        while True:
            path = _step(board, tiles, set(held))
            if path is not None:
                break
            if not held:
                raise ValueError("board cannot be solved")
            tiles = [held.pop()] + tiles
        for x in path:
            board = press(board, x)
        presses += path
        held += tiles
    if board != list(range(CELLS)):
        raise ValueError("board cannot be solved")
    return presses
