#!/usr/bin/env python3
"""Copies the UI fonts (the regular face, and the bold one for titles and counters) with their
licence from the Debian package fonts-dejavu-core into content/resources/Fonts, so the content
carries its own fonts and no run depends on a system path. Run from the repository root after `scripts/setup`: python3 tools/fontcopy.py
"""
import os
import shutil
import sys

HERE = os.path.dirname(__file__)
OUT = os.path.join(HERE, "..", "content", "resources", "Fonts")
FILES = [
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"),
    ("/usr/share/doc/fonts-dejavu-core/copyright", "DejaVuSans-LICENSE.txt"),
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"),
    ("/usr/share/doc/fonts-dejavu-core/copyright", "DejaVuSans-Bold-LICENSE.txt"),
]


def main():
    missing = [src for src, _ in FILES if not os.path.isfile(src)]
    if missing:
        sys.exit("fontcopy: missing " + ", ".join(missing) + " (install fonts-dejavu-core)")
    os.makedirs(OUT, exist_ok=True)
    for src, name in FILES:
        shutil.copyfile(src, os.path.join(OUT, name))
        print("fontcopy: wrote content/resources/Fonts/" + name)


if __name__ == "__main__":
    main()
