#!/usr/bin/python3
"""Cut the tile letters' face down to the 26 capitals and rename it.

The capitals come from Liberation Serif (SIL Open Font License 1.1). A cut-down
font is a modified version under that licence, so it must not carry the
reserved names "Liberation", "Tinos" or "Arimo": the family is renamed.

Needs Debian's fonts-liberation2 and python3-fonttools. Run from this folder:
    /usr/bin/python3 make-subset.py
"""
from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"
TARGET = "LemvaroCapitals-Regular.ttf"
FAMILY = "Lemvaro Capitals"

options = subset.Options()
options.layout_features = []
options.hinting = False
options.desubroutinize = True
options.drop_tables += ["FFTM", "DSIG"]
font = TTFont(SOURCE)
subsetter = subset.Subsetter(options)
subsetter.populate(text="ABCDEFGHIJKLMNOPQRSTUVWXYZ")
subsetter.subset(font)

names = font["name"]
for record in list(names.names):
    if record.nameID in (1, 16):
        names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 4:
        names.setName(FAMILY + " Regular", 4, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 6:
        names.setName("LemvaroCapitals-Regular", 6, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 3:
        names.setName("Lemvaro Capitals Regular; cut from Liberation Serif", 3, record.platformID,
                      record.platEncID, record.langID)
font.save(TARGET)
