#!/usr/bin/env python3
"""The page's cut-down fonts hold every character the game can show: each text in the assets (the
catalogue, the settings, the level ids), each string in the game's code (its labels), and the
letters of every language it ships or will ship.

usage: font_subset_check.py SOURCE_DIR WORK_DIR
Exits 77 (skipped) when Debian's python3-fonttools is missing.
"""
import glob
import json
import os
import re
import sys

SKIP = 77
SOURCE = os.path.abspath(sys.argv[1])
WORK = os.path.abspath(sys.argv[2])
sys.path.insert(0, os.path.join(SOURCE, "tools", "web"))
import page_assets  # noqa: E402

FONTS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]

# Every letter of each language's alphabet beyond A-Z, both cases, and its own punctuation.
LANGUAGES = {
    "Spanish": "ÁÉÍÓÚÜÑáéíóúüñ¿¡«»",
    "Portuguese (Brazil)": "ÁÂÃÀÇÉÊÍÓÔÕÚÜáâãàçéêíóôõúü",
    "French": "ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸàâæçéèêëîïôœùûüÿ«»‹›",
    "German": "ÄÖÜẞäöüß„“‚‘",
    "Italian": "ÀÈÉÌÍÎÒÓÙÚàèéìíîòóùú",
    "Polish": "ĄĆĘŁŃÓŚŹŻąćęłńóśźż„”",
    "Turkish": "ÇĞİÖŞÜçğıöşü",
    "Russian": "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя«»№",
}
# ẞ (capital sharp s) is rare enough that German text is written without it.
OPTIONAL = set("ẞ")
COMMON = "0123456789 .,:;!?'\"()[]{}%+-=/*#&@_<>|~^$€…–—’“”•·×°★☆←↑→↓✓−\ufffd"
# The thousands and percent spaces of the number formats (src/framework/text/NumberFormat.cpp).
NUMBER_SPACES = "\u00a0\u202f"


def strings_in(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for key, value in node.items():
            yield key
            yield from strings_in(value)
    elif isinstance(node, list):
        for value in node:
            yield from strings_in(value)


def shipped_texts():
    """(where, text) for every text the game may draw."""
    assets = os.path.join(SOURCE, "assets")
    for path in [os.path.join(assets, "catalogue.json")] + glob.glob(os.path.join(assets, "settings", "*.json")):
        with open(path, encoding="utf-8") as f:
            for text in strings_in(json.load(f)):
                yield os.path.relpath(path, SOURCE), text
    # Every text of every shipped language's string table.
    for path in sorted(glob.glob(os.path.join(assets, "strings", "*.json"))):
        with open(path, encoding="utf-8") as f:
            for text in strings_in(json.load(f)):
                yield os.path.relpath(path, SOURCE), text
    for path in glob.glob(os.path.join(assets, "levels", "*", "*.txt")):
        with open(path, encoding="utf-8") as f:
            yield os.path.relpath(path, SOURCE), f.readline().strip()
    # String literals of the game's code; the level tool's text format (src/puzzle) is never drawn.
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for path in glob.glob(os.path.join(SOURCE, "src", "**", "*.*"), recursive=True):
        if not path.endswith((".cpp", ".h")) or os.sep + "puzzle" + os.sep in path:
            continue
        with open(path, encoding="utf-8") as f:
            for text in literal.findall(f.read()):
                yield os.path.relpath(path, SOURCE), text
    for language, letters in LANGUAGES.items():
        yield "the letters of " + language, "".join(c for c in letters if c not in OPTIONAL)
    yield "digits and symbols", COMMON
    yield "the number formats", NUMBER_SPACES


def missing(font_path, texts):
    from fontTools.ttLib import TTFont
    cmap = TTFont(font_path).getBestCmap()
    gaps = {}
    for where, text in texts:
        for c in text:
            if ord(c) >= 0x20 and ord(c) not in cmap:
                gaps.setdefault(c, where)
    return gaps


def main():
    try:
        import fontTools.subset  # noqa: F401
    except ImportError:
        print("font check skipped: python3-fonttools is missing")
        return SKIP
    texts = list(shipped_texts())
    problems = 0
    out = os.path.join(WORK, "fonts")
    os.makedirs(out, exist_ok=True)
    for font in FONTS:
        # The desktop draws with the whole font, the page with its cut.
        for c, where in sorted(missing(font, texts).items()):
            print(f"{os.path.basename(font)} (desktop): no glyph for {c!r} (U+{ord(c):04X}), used in {where}")
            problems += 1
        cut = os.path.join(out, os.path.basename(font))
        page_assets.subset(font, cut)
        for c, where in sorted(missing(cut, texts).items()):
            print(f"{os.path.basename(font)}: no glyph for {c!r} (U+{ord(c):04X}), used in {where}")
            problems += 1
    # The check sees a gap: without Cyrillic the Russian letters go missing.
    planted = os.path.join(out, "no-cyrillic.ttf")
    page_assets.subset(FONTS[0], planted, [r for r in page_assets.CHARACTERS if r != (0x0400, 0x045F)])
    if "Я" not in missing(planted, texts):
        print("a font without Cyrillic passed the check")
        problems += 1
    if problems:
        return 1
    print(f"font check: {len(texts)} texts, every character present in {len(FONTS)} cut-down fonts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
