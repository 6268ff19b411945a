#!/usr/bin/python3
"""Cut the tile letters' face down to the 26 capitals and rename it.

The capitals come from DejaVu Serif, a serif whose J and Q reach below the baseline. Its
glyphs are Bitstream Vera's, under the Bitstream Vera licence (DejaVu's own changes are in
the public domain); the licence lets a modified font be bundled with a program only under a
name without "Bitstream" or "Vera", so the cut is renamed "Lemvaro Capitals". The
copyright, trademark and licence notices (name records 0, 7, 13, 14) are kept as they are.
The licence is in LICENSE-DejaVu.txt beside this script.

The font is TrueType (glyf outlines), which stb_truetype reads; hinting is dropped, since
the pictures are drawn unhinted.

Needs Debian's fonts-dejavu-core and python3-fonttools. Run from this folder:
    /usr/bin/python3 make-subset.py
"""
from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
TARGET = "LemvaroCapitals-Regular.ttf"
FAMILY = "Lemvaro Capitals"

options = subset.Options()
options.layout_features = []
options.hinting = False
options.desubroutinize = True
options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 13, 14, 16, 17]
options.drop_tables += ["FFTM", "DSIG", "MATH", "kern", "GPOS", "GSUB", "GDEF"]
font = TTFont(SOURCE)
subsetter = subset.Subsetter(options)
subsetter.populate(text="ABCDEFGHIJKLMNOPQRSTUVWXYZ")
subsetter.subset(font)

names = font["name"]
for record in list(names.names):
    rename = {
        1: FAMILY,
        2: "Regular",
        3: "Lemvaro Capitals Regular; cut from DejaVu Serif",
        4: FAMILY + " Regular",
        6: "LemvaroCapitals-Regular",
        16: FAMILY,
        17: "Regular",
    }
    if record.nameID in rename:
        names.setName(rename[record.nameID], record.nameID, record.platformID, record.platEncID,
                      record.langID)
for record in names.names:
    if record.nameID in (1, 3, 4, 6, 16):
        text = record.toUnicode()
        assert "Bitstream" not in text and "Vera" not in text, text
font.save(TARGET)
