"""WCAG 2.2's contrast ratio, and a text's colours as the screen shows them."""
from collections import Counter


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def ground_and_ink(rows):
    """What is behind a text (the commonest colour) and the text's own colour (the one that
    stands out most from it: a smoothed edge never stands out more than the text)."""
    pixels = [p for row in rows for p in row]
    ground = Counter(pixels).most_common(1)[0][0]
    ink = max(set(pixels), key=lambda p: contrast(p, ground))
    return ground, ink
