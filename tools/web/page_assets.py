#!/usr/bin/env python3
"""Prepares the page's share of the assets at build time.

    page_assets.py fonts --out DIR FONT...
        Writes each font into DIR cut down to CHARACTERS (fontTools' subsetter, Debian's
        python3-fonttools): the letters of the languages the game ships and will ship, the
        punctuation, digits and symbols it draws. Hinting and layout tables go too: the page's
        rasteriser uses neither.
    page_assets.py late --assets ASSETS --out DIR FILE...
        For each FILE (a path under ASSETS, such as sounds/music.mp3) that the page fetches after
        its first frame instead of preloading it, writes DIR/FILE holding only the file's head
        (what the game reads for a clip's length), and DIR/late.json listing the files as the
        game's file system names them ("/assets/sounds/music.mp3").
"""
import argparse
import json
import os
import sys

# (first, last) code points, both included.
CHARACTERS = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x00FF),  # Latin-1 Supplement: Spanish, Portuguese, French, German, Italian
    (0x0100, 0x017F),  # Latin Extended-A: Polish, Turkish, and the rest of French (oe)
    (0x0400, 0x045F),  # Cyrillic: Russian and its neighbours' letters
    (0x2000, 0x206F),  # General Punctuation: dashes, quotes, ellipsis
    (0x20AC, 0x20AC), (0x20BA, 0x20BA), (0x20BD, 0x20BD),  # euro, lira, rouble
    (0x2116, 0x2116),  # numero sign
    (0x2190, 0x2193),  # arrows
    (0x2212, 0x2212),  # minus
    (0x2605, 0x2606),  # stars
    (0x2713, 0x2713),  # check mark
    (0xFFFD, 0xFFFD),  # shown for a character that is not there
]

# What a file's head must hold for host::AudioClip: an ID3 tag of this size or less and the first
# frame with its Xing/Info and LAME tags.
HEAD_BYTES = 4096


def unicodes(ranges=CHARACTERS):
    return [c for first, last in ranges for c in range(first, last + 1)]


def subset(font, out, ranges=CHARACTERS):
    from fontTools import subset as ft_subset
    options = ft_subset.Options()
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ["FFTM"]
    with ft_subset.load_font(font, options) as f:
        sub = ft_subset.Subsetter(options)
        sub.populate(unicodes=unicodes(ranges))
        sub.subset(f)
        ft_subset.save_font(f, out, options)


def fonts(args):
    os.makedirs(args.out, exist_ok=True)
    for font in args.files:
        subset(font, os.path.join(args.out, os.path.basename(font)))
    return 0


def late(args):
    listed = []
    for name in args.files:
        source = os.path.join(args.assets, name)
        if not name.endswith(".mp3"):
            print(f"page_assets: {name}: only MP3 files can be fetched late (their head gives their length)",
                  file=sys.stderr)
            return 1
        target = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(source, "rb") as f:
            head = f.read(HEAD_BYTES)
        with open(target, "wb") as f:
            f.write(head)
        listed.append("/assets/" + name)
    with open(os.path.join(args.out, "late.json"), "w") as f:
        json.dump(listed, f)
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="command", required=True)
    f = sub.add_parser("fonts")
    f.add_argument("--out", required=True)
    f.add_argument("files", nargs="+")
    f.set_defaults(run=fonts)
    lt = sub.add_parser("late")
    lt.add_argument("--assets", required=True)
    lt.add_argument("--out", required=True)
    lt.add_argument("files", nargs="+")
    lt.set_defaults(run=late)
    args = ap.parse_args()
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
