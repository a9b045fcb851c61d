#!/usr/bin/env python3
"""Measures start-up, frame time, memory and takes the README screenshots.

usage: measure.py GAME_BINARY [--runs N] [--shots DIR] [--only startup,frames,memory,shots] [--shapes WxH,...]
                   [--resize] [--languages en,qps,...]
The shots are taken at every display shape (a phone with a cut-out gets its safe area); with --resize
each run starts at 1080x1920 and is resized to the shape first, as a window resize or rotation does.
With --languages it takes only the home screen, the game and the level complete popup at 1080x1920 in
each language given, into DIR/languages/<language>_<name>.png.
Build GAME_BINARY as Release for the timings. The window figures need xvfb-run and xdotool.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The shots speak English whatever the machine's language (--lang picks another).
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", LC_ALL="C.UTF-8")
SIZE = 14


def run(args, stdin=None, env=ENV):
    return subprocess.run(args, input=stdin, capture_output=True, text=True, env=env)


def wall(args, stdin=None):
    start = time.perf_counter()
    # Without vsync a present does not wait for the next refresh, so the time is the game's.
    r = run(args, stdin, dict(ENV, SDL_RENDER_VSYNC="0"))
    if r.returncode != 0:
        sys.exit(f"failed ({r.returncode}): {' '.join(args)}\n{r.stderr[-2000:]}")
    return time.perf_counter() - start


def xvfb(inner_args):
    return ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", *inner_args]


def have_window_tools():
    return shutil.which("xvfb-run") and shutil.which("xdotool")


def startup(game, runs, tmp):
    shot = os.path.join(tmp, "first.png")
    base = [game, "--headless", "--quiet", "--data-dir", os.path.join(tmp, "startup")]
    frame = [wall(base + ["--frames", "1"]) for _ in range(runs)]
    drawn = [wall(base + ["--frames", "1", "--screenshot", shot]) for _ in range(runs)]
    print(f"headless start, one frame, shut down:            median {ms(frame)} (min {ms([min(frame)])})")
    print(f"headless start, one frame drawn to a PNG, down:  median {ms(drawn)} (min {ms([min(drawn)])})")
    if not have_window_tools():
        print("window start: skipped (no xvfb-run or xdotool)")
        return
    # Inside one X server: from the spawn of the game to its window being mapped and visible.
    probe = f"""
import subprocess, time, sys
times = []
for i in range({runs}):
    t = time.perf_counter()
    p = subprocess.Popen([{game!r}, "--quiet", "--display", "540x960", "--data-dir", {os.path.join(tmp, "win")!r}],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Poll ourselves: xdotool's own --sync waits in half-second steps.
    while not subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid)],
                             capture_output=True).stdout.strip():
        time.sleep(0.005)
    times.append(time.perf_counter() - t)
    p.terminate(); p.wait()
print(" ".join(map(str, times)))
"""
    r = run(xvfb([sys.executable, "-c", probe]))
    times = [float(x) for x in r.stdout.split()]
    if times:
        print(f"window start under Xvfb, until the window is visible: median {ms(times)} (min {ms([min(times)])})")
    else:
        print("window start: failed\n" + r.stderr[-1000:])


def level_file(path):
    # Every row is one line from its left end to its right end: simple, valid, and 14 lines to cut.
    coords = [[v for c in range(SIZE) for v in (r, c)] for r in range(SIZE)]
    level = {"rows": SIZE, "cols": SIZE, "cells": [[0] * SIZE for _ in range(SIZE)], "line_coords": coords}
    with open(path, "w") as f:
        f.write("measure_14\n" + json.dumps(level) + "\n")


def serpentine():
    # Down the first column is off limits (end points); snake over the inner cells instead.
    cells = []
    for r in range(SIZE):
        cols = range(1, SIZE - 1) if r % 2 == 0 else range(SIZE - 2, 0, -1)
        cells += [(r, c) for c in cols]
    return cells


def frames(game, tmp):
    level = os.path.join(tmp, "level14.txt")
    level_file(level)
    path = serpentine()
    # Press the first line's end point, then drag over every inner cell of the board, twice.
    drag = "press-cell 0 0\n" + "".join(f"move-cell {r} {c}\n" for r, c in path + path[::-1]) + "release-cell 1 1\n"
    n = 2 * len(path) + 2
    idle = f"frames {n}\n"
    for label, wrap in (("headless (update only)", lambda a: a + ["--headless"]),
                        ("window under Xvfb (update + draw, no vsync)", lambda a: xvfb(a + ["--display", "540x960"]))):
        if "Xvfb" in label and not have_window_tools():
            print(f"frame time, {label}: skipped")
            continue
        args = wrap([game, "--quiet", "--level", level, "--data-dir", os.path.join(tmp, "frames"), "--script", "-"])
        base = min(wall(args, "frames 1\n") for _ in range(3))
        dragged = min(wall(args, "frames 1\n" + drag) for _ in range(3))
        still = min(wall(args, "frames 1\n" + idle) for _ in range(3))
        print(f"frame time on 14x14, {label}: dragging {1000 * (dragged - base) / n:.3f} ms/frame,"
              f" idle {1000 * (still - base) / n:.3f} ms/frame ({n} frames)")


def peak_rss(args, stdin):
    r = run(["/usr/bin/time", "-v", *args], stdin)
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr)
    return int(m.group(1)) / 1024 if m else float("nan")


def memory(game, tmp):
    level = open(os.path.join(ROOT, "assets/levels/warm_up/001.txt")).read().split("\n", 1)[1]
    paths = json.loads(level)["line_coords"]
    play = ("wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\nclick pack_warm_up\n"
            "wait 1\nclick level_1\nwait 1\n" +
            "".join("draw " + " ".join(f"{p[i]},{p[i + 1]}" for i in range(0, len(p), 2)) + "\n" for p in paths) +
            "wait 2\nclick next_level\nwait 2\n")
    d = os.path.join(tmp, "mem")
    shutil.rmtree(d, ignore_errors=True)
    print(f"peak memory, headless session playing a level: {peak_rss([game, '--headless', '--quiet', '--data-dir', d, '--script', '-'], play):.1f} MB")
    if have_window_tools():
        shutil.rmtree(d, ignore_errors=True)
        # xvfb-run's own processes are small; time -v reports the game's largest child figure.
        args = xvfb(["/usr/bin/time", "-v", game, "--quiet", "--display", "540x960", "--data-dir", d, "--script", "-"])
        r = run(args, play)
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr)
        print(f"peak memory, window session under Xvfb playing a level: {int(m.group(1)) / 1024:.1f} MB" if m else
              "window memory: failed")
    # The same window path without an X server: what the game itself holds, without the GL stack.
    shutil.rmtree(d, ignore_errors=True)
    r = run(["/usr/bin/time", "-v", game, "--quiet", "--display", "540x960", "--data-dir", d, "--script", "-"], play,
            dict(ENV, SDL_VIDEODRIVER="dummy"))
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr)
    if m:
        print(f"peak memory, window session on SDL's dummy video driver: {int(m.group(1)) / 1024:.1f} MB")


# The Preferences panel's light theme and larger text, switched on and the panels closed again.
LIGHT_LARGE = ("click settings_button\nwait 1\nclick preferences_button\nwait 1\nclick theme_toggle\n"
               "click large_text_toggle\nclick preferences_close_button\nwait 1\nclick settings_close_button\n"
               "wait 1\n")

SHOTS = [
    # (name, script that reaches it); each starts from a fresh data folder.
    ("consent", "frames 1\n" * 120 + "wait 1\n"),
    ("main", "wait 3\nclick consent_personalized_button\nwait 1\n"),
    ("settings", "wait 3\nclick consent_personalized_button\nwait 1\nclick settings_button\nwait 1\n"),
    ("preferences", "wait 3\nclick consent_personalized_button\nwait 1\nclick settings_button\nwait 1\n"
                    "click preferences_button\nwait 1\n"),
    ("preferences_light_large", "wait 3\nclick consent_personalized_button\nwait 1\nclick settings_button\nwait 1\n"
                                "click preferences_button\nwait 1\nclick theme_toggle\nclick large_text_toggle\n"
                                "wait 1\n"),
    ("stats", "wait 3\nclick consent_personalized_button\nwait 1\nclick stats_button\nwait 1\n"),
    ("daily_archive", "wait 3\nclick consent_personalized_button\nwait 1\nclick daily_archive_button\nwait 1\n"),
    ("main_light_large", "wait 3\nclick consent_personalized_button\nwait 1\n" + LIGHT_LARGE),
    ("game_light_large", "wait 3\nclick consent_personalized_button\nwait 1\n" + LIGHT_LARGE +
                         "click play_button\nwait 1\nclick pack_warm_up\nwait 1\nclick level_1\nwait 1\n"
                         "draw 2,2 2,1 1,1\ndraw 1,4 0,4 0,3\nwait 1\n"),
    ("bundles", "wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\n"),
    ("pack_locked", "wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\n"
                    "click pack_easy_going\nwait 1\n"),
    ("pack_levels", "wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\n"
                    "click pack_warm_up\nwait 1\n"),
]


# Display shapes and their safe areas (from the top left; None: the whole display).
SHAPES = {
    (1080, 1920): None,
    (720, 1280): None,
    (1170, 2532): "0,132,1170,2298",  # a top cut-out and a bottom inset
    (1536, 2048): None,
    (2048, 1536): None,
    (1920, 1080): None,
}
DOC_SHAPES = [(1080, 1920), (720, 1280), (1536, 2048), (2048, 1536), (1920, 1080)]
# Phones held sideways, at their own densities (others at the game's default, 320).
DPI = {(2532, 1170): 480, (1280, 720): 320}


def shots(game, out, tmp, shapes=DOC_SHAPES, resize=False, language=None, only=None):
    os.makedirs(out, exist_ok=True)
    level = open(os.path.join(ROOT, "assets/levels/warm_up/001.txt")).read().split("\n", 1)[1]
    paths = json.loads(level)["line_coords"]
    draws = ["draw " + " ".join(f"{p[i]},{p[i + 1]}" for i in range(0, len(p), 2)) + "\n" for p in paths]
    reach = SHOTS[-1][1] + "click level_1\nwait 1\n"
    more = [
        ("game_start", reach),
        ("game_playing", reach + "".join(draws[:3]) + "click hint_button\nwait 1\n"),
        ("level_complete", reach + "".join(draws) + "wait 1\n"),
        ("not_enough_hints", reach + "click hint_button\nwait 0.3\n" * 6 + "wait 1\n"),
        ("interstitial_ad", "wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\n"
                            "click pack_warm_up\nwait 1\nclick level_1\nwait 1\n"
                            + "".join(draws) + "wait 1\nclick replay\nwait 1\n"
                            + "".join(draws) + "wait 1\nclick replay\nwait 1\n"
                            + "".join(draws) + "wait 1\nclick replay\nwait 1\n"),
    ]
    for w, h in shapes:
        safe = SHAPES.get((w, h))
        for name, script in SHOTS + more:
            if only is not None and name not in only:
                continue
            d = os.path.join(tmp, f"shot_{name}")
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
            if name != "consent":
                # The consent answer comes after a real-time location check; start with it given.
                with open(os.path.join(d, "save.json"), "w") as f:
                    json.dump({"mobile_ads_manager": {"consent_status": 1}}, f)
                script = script.replace("wait 3\nclick consent_personalized_button\n", "wait 1\n")
            png = os.path.join(out, f"{language}_{name}.png" if language else
                               f"{name}_{w}x{h}{'_resized' if resize else ''}.png")
            shape = ["--display", f"{w}x{h}"] + (["--safe-area", safe] if safe else [])
            shape += ["--dpi", str(DPI[(w, h)])] if (w, h) in DPI else []
            if resize:
                shape = ["--display", "1080x1920"]
                script = f"frames 2\nresize {w} {h}{' ' + safe if safe else ''}\n" + script
            args = [game, "--headless", "--quiet", "--seed", "3", *shape, "--data-dir", d,
                    "--script", "-", "--screenshot", png] + (["--lang", language] if language else [])
            if name == "consent":
                # The question follows a real-time location check: feed frames until it has had time.
                p = subprocess.Popen(args, stdin=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=ENV)
                for _ in range(100):
                    p.stdin.write("frames 2\n")
                    p.stdin.flush()
                    time.sleep(0.02)
                p.stdin.write(script)
                r = subprocess.CompletedProcess(args, p.wait() if p.stdin.close() is None else 1, "", "")
            else:
                r = run(args, script)
            print(f"{png}: {'ok' if r.returncode == 0 else 'FAILED ' + r.stderr.strip()}")


def ms(values):
    return f"{1000 * statistics.median(values):.1f} ms"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("game")
    p.add_argument("--runs", type=int, default=10)
    p.add_argument("--shots", default=os.path.join(ROOT, "docs/screenshots"))
    p.add_argument("--only", default="startup,frames,memory,shots")
    p.add_argument("--shapes", default=",".join(f"{w}x{h}" for w, h in DOC_SHAPES))
    p.add_argument("--resize", action="store_true")
    p.add_argument("--languages", help="home, game and level complete at 1080x1920 in each of these languages")
    a = p.parse_args()
    game = os.path.abspath(a.game)
    with tempfile.TemporaryDirectory() as tmp:
        if a.languages:
            for language in a.languages.split(","):
                shots(game, os.path.join(a.shots, "languages"), tmp, [(1080, 1920)], language=language,
                      only={"main", "game_playing", "level_complete"})
            return
        todo = a.only.split(",")
        if "startup" in todo: startup(game, a.runs, tmp)
        if "frames" in todo: frames(game, tmp)
        if "memory" in todo: memory(game, tmp)
        if "shots" in todo:
            shapes = [tuple(int(v) for v in s.split("x")) for s in a.shapes.split(",")]
            shots(game, a.shots, tmp, shapes, a.resize)


if __name__ == "__main__":
    main()
