#!/usr/bin/env python3
"""Copies the UI fonts (the regular face, and the bold one for titles and counters) with their
licence from the Debian package fonts-dejavu-core into content/resources/Fonts, so the content
carries its own fonts and no run depends on a system path. The game bakes printable ASCII only,
so each face is cut down to those glyphs (fontTools, Debian python3-fonttools): a whole face is
about 0.7 MB, most of the size budget of the shipped game.
Run from the repository root after `scripts/setup`: /usr/bin/python3 tools/fontcopy.py
"""
import os
import shutil
import sys

HERE = os.path.dirname(__file__)
OUT = os.path.join(HERE, "..", "content", "resources", "Fonts")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
FACES = [("DejaVuSans.ttf", "DejaVuSans-LICENSE.txt"), ("DejaVuSans-Bold.ttf", "DejaVuSans-Bold-LICENSE.txt")]
PRINTABLE = range(32, 127)  # what FontAtlas bakes; anything else draws as '?'


def cut_down(src, dst):
    from fontTools import subset
    opts = subset.Options()
    opts.hinting = False          # stb_truetype does not hint
    opts.layout_features = ["kern"]
    opts.name_IDs = ["*"]         # keep the names and the licence notice inside the font
    opts.name_legacy = True
    opts.notdef_outline = True
    opts.drop_tables = opts.drop_tables + ["FFTM"]  # a font tool's own timestamps
    font = subset.load_font(src, opts)
    subsetter = subset.Subsetter(opts)
    subsetter.populate(unicodes=PRINTABLE)
    subsetter.subset(font)
    subset.save_font(font, dst, opts)


def main():
    missing = [DEJAVU + f for f, _ in FACES if not os.path.isfile(DEJAVU + f)] + ([LICENCE] if not os.path.isfile(LICENCE) else [])
    if missing:
        sys.exit("fontcopy: missing " + ", ".join(missing) + " (install fonts-dejavu-core)")
    try:
        import fontTools  # noqa: F401
    except ImportError:
        sys.exit("fontcopy: no fontTools in " + sys.executable + " (install python3-fonttools and run /usr/bin/python3)")
    os.makedirs(OUT, exist_ok=True)
    for face, licence in FACES:
        cut_down(DEJAVU + face, os.path.join(OUT, face))
        shutil.copyfile(LICENCE, os.path.join(OUT, licence))
        print("fontcopy: wrote content/resources/Fonts/" + face + " and " + licence)


if __name__ == "__main__":
    main()
