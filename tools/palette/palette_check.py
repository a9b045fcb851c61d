#!/usr/bin/env python3
"""Checks the board's line colours against each other as players with the common colour-vision
deficiencies see them.

Every colour is simulated for protanopia, deuteranopia and tritanopia (full dichromacy, the
linear-RGB matrices of Machado, Oliveira and Fernandes 2009) and every pair is measured with
CIEDE2000 in CIELAB (D65). Lines take the colours in order, so on a board of n lines the first
n colours meet; any two of the 16 can share a board once a level has 16 lines, so every pair
counts.

    palette_check.py                 print the tables (Markdown) for docs/
    palette_check.py --check         exit 1 when a pair falls under the minimum

Standard library only, so it runs anywhere the tests run.
"""
import argparse
import itertools
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME_SETTINGS = os.path.join(ROOT, "assets", "settings", "Game.json")

# The names of THEME.md, by index, for the tables.
NAMES = ["red", "green", "blue", "yellow", "orange", "cyan", "magenta", "maroon", "purple", "white", "grey",
         "lime", "tan", "indigo", "teal", "pink"]

# Below these CIEDE2000 distances two lines are too easy to mix up on a busy board: the first for
# normal vision, the second for the simulated deficiencies. Under a dichromat's two-dimensional
# colour space sixteen colours cannot all stay far apart, which is what the symbols are for.
MIN_NORMAL = 20.0
MIN_DEFICIENT = 8.0

MACHADO = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}
VISIONS = ["normal"] + list(MACHADO)


def hex_to_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(linear_rgb, vision):
    if vision == "normal":
        return linear_rgb
    m = MACHADO[vision]
    return tuple(min(1.0, max(0.0, sum(m[r][k] * linear_rgb[k] for k in range(3)))) for r in range(3))


def linear_to_lab(rgb):
    r, g, b = rgb
    x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b
    white = (0.95047, 1.0, 1.08883)

    def f(t):
        return t ** (1.0 / 3.0) if t > (6.0 / 29.0) ** 3 else t / (3 * (6.0 / 29.0) ** 2) + 4.0 / 29.0

    fx, fy, fz = f(x / white[0]), f(y / white[1]), f(z / white[2])
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def ciede2000(lab1, lab2):
    """CIEDE2000 colour difference with kL = kC = kH = 1."""
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c_bar = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(c_bar ** 7 / (c_bar ** 7 + 25.0 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if c2p else 0.0

    dlp = l2 - l1
    dcp = c2p - c1p
    if c1p * c2p == 0:
        dhp = 0.0
    elif abs(h2p - h1p) <= 180:
        dhp = h2p - h1p
    elif h2p - h1p > 180:
        dhp = h2p - h1p - 360
    else:
        dhp = h2p - h1p + 360
    d_hp = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dhp / 2))

    l_bar = (l1 + l2) / 2
    cp_bar = (c1p + c2p) / 2
    if c1p * c2p == 0:
        hp_bar = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hp_bar = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hp_bar = (h1p + h2p + 360) / 2
    else:
        hp_bar = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hp_bar - 30)) + 0.24 * math.cos(math.radians(2 * hp_bar))
         + 0.32 * math.cos(math.radians(3 * hp_bar + 6)) - 0.20 * math.cos(math.radians(4 * hp_bar - 63)))
    d_theta = 30 * math.exp(-(((hp_bar - 275) / 25) ** 2))
    r_c = 2 * math.sqrt(cp_bar ** 7 / (cp_bar ** 7 + 25.0 ** 7))
    s_l = 1 + 0.015 * (l_bar - 50) ** 2 / math.sqrt(20 + (l_bar - 50) ** 2)
    s_c = 1 + 0.045 * cp_bar
    s_h = 1 + 0.015 * cp_bar * t
    r_t = -math.sin(math.radians(2 * d_theta)) * r_c
    return math.sqrt((dlp / s_l) ** 2 + (dcp / s_c) ** 2 + (d_hp / s_h) ** 2
                     + r_t * (dcp / s_c) * (d_hp / s_h))


def load_palette(path=GAME_SETTINGS):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["lineColors"]


def name(i):
    return NAMES[i] if i < len(NAMES) else "#%d" % i


def distances(palette):
    """{vision: {(i, j): distance}} over every pair i < j."""
    linear = [tuple(to_linear(c) for c in hex_to_rgb(h)) for h in palette]
    result = {}
    for vision in VISIONS:
        labs = [linear_to_lab(simulate(c, vision)) for c in linear]
        result[vision] = {(i, j): ciede2000(labs[i], labs[j])
                          for i, j in itertools.combinations(range(len(palette)), 2)}
    return result


def minimum(vision):
    return MIN_NORMAL if vision == "normal" else MIN_DEFICIENT


def failures(table):
    return [(vision, pair, d) for vision, pairs in table.items() for pair, d in pairs.items() if d < minimum(vision)]


def report(palette, table):
    out = ["| vision | closest pair | CIEDE2000 | minimum | pairs under it |", "|---|---|---|---|---|"]
    for vision in VISIONS:
        pairs = table[vision]
        (i, j), d = min(pairs.items(), key=lambda kv: kv[1])
        under = sum(1 for v in pairs.values() if v < minimum(vision))
        out.append("| %s | %s / %s | %.1f | %.0f | %d |" % (vision, name(i), name(j), d, minimum(vision), under))
    out.append("")
    out.append("The ten closest pairs for each vision:")
    out.append("")
    out.append("| vision | pairs (CIEDE2000) |")
    out.append("|---|---|")
    for vision in VISIONS:
        closest = sorted(table[vision].items(), key=lambda kv: kv[1])[:10]
        out.append("| %s | %s |" % (vision, ", ".join("%s/%s %.1f" % (name(i), name(j), d) for (i, j), d in closest)))
    out.append("")
    out.append("Watched pairs:")
    out.append("")
    out.append("| pair | " + " | ".join(VISIONS) + " |")
    out.append("|---|" + "---|" * len(VISIONS))
    for a, b in [("red", "maroon"), ("indigo", "blue"), ("pink", "magenta")]:
        i, j = sorted((NAMES.index(a), NAMES.index(b)))
        if j < len(palette):
            out.append("| %s / %s | " % (a, b) + " | ".join("%.1f" % table[v][(i, j)] for v in VISIONS) + " |")
    return "\n".join(out)


# Reference pairs and differences published with the CIEDE2000 formula's test data.
REFERENCE = [((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
             ((50.0, 0.0, 0.0), (50.0, -1.0, 2.0), 2.3669),
             ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
             ((50.0, 2.5, 0.0), (61.0, -5.0, 29.0), 22.8977),
             ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644)]


def metric_errors():
    return [(a, b, want, ciede2000(a, b)) for a, b, want in REFERENCE if abs(ciede2000(a, b) - want) > 5e-4]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--palette", default=GAME_SETTINGS, help="settings file with lineColors")
    parser.add_argument("--check", action="store_true", help="fail when a pair is under the minimum")
    args = parser.parse_args(argv)
    palette = load_palette(args.palette)
    table = distances(palette)
    if args.check:
        for a, b, want, got in metric_errors():
            print("CIEDE2000 of %s and %s is %.4f, not %.4f" % (a, b, got, want))
        if metric_errors():
            return 1
        bad = failures(table)
        for vision, (i, j), d in bad:
            print("%s: %s / %s at %.2f, under %.0f" % (vision, name(i), name(j), d, minimum(vision)))
        if bad:
            return 1
        print("%d colours, every pair at least %.0f apart (normal) and %.0f (simulated deficiencies)"
              % (len(palette), MIN_NORMAL, MIN_DEFICIENT))
        return 0
    print(report(palette, table))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
