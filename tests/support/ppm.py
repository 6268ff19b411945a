"""The tile pictures the assets tool writes, as binary PPM files."""


def read_ppm(path):
    """(width, height, RGB bytes row by row) of a binary PPM file."""
    with open(path, "rb") as f:
        data = f.read()
    magic, w, h, _, pixels = data.split(maxsplit=4)
    assert magic == b"P6", path
    return int(w), int(h), pixels[: int(w) * int(h) * 3]
