#!/usr/bin/env python3
"""Plays the first level in a real window under Xvfb with real mouse and key events, resizing the
window to a wide shape half way through: the rest of the level is drawn on the board laid out
again for the new size.

usage: window_play.py GAME_BINARY WORK_DIR
Exits 77 (skipped) when xvfb-run or xdotool is missing, 0 when the save records the solved level.
"""
import json
import os
import shutil
import subprocess
import sys
import time

SKIP = 77
WIDTH, HEIGHT = 540, 960
WIDE_WIDTH, WIDE_HEIGHT = 900, 600
LEVEL = "assets/levels/warm_up/001.txt"


def fail(message):
    print("window test failed: " + message, file=sys.stderr)
    sys.exit(1)


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def solution(source_dir):
    with open(os.path.join(source_dir, LEVEL)) as f:
        f.readline()  # the level id
        level = json.loads(f.read())
    paths = [[(c[i], c[i + 1]) for i in range(0, len(c), 2)] for c in level["line_coords"]]
    return level["rows"], level["cols"], paths


def cell_center(board, rows, cols, r, c):
    # Window points from the top left (one point is one pixel under Xvfb), from the board's
    # rectangle as the game reports it: the cells fill its square from the centre.
    s = board["w"] / max(rows, cols)
    cx, cy = board["x"] + board["w"] / 2, board["y"] + board["h"] / 2
    return round(cx + s * (c - cols / 2 + 0.5)), round(cy + s * (r - rows / 2 + 0.5))


def drag(window, points):
    xdo("mousemove", "--window", window, *points[0])
    time.sleep(0.1)
    xdo("mousedown", 1)
    time.sleep(0.1)
    for p in points[1:]:
        xdo("mousemove", "--window", window, *p)
        time.sleep(0.06)
    xdo("mouseup", 1)
    time.sleep(0.15)


def read_line(game, deadline):
    # The next JSON line the script prints: a dump or a rect.
    while time.time() < deadline:
        line = game.stdout.readline()
        if not line:
            fail("the game ended before its output")
        if line.startswith("{"):
            return json.loads(line)
    fail("no output in time")


def inner(binary, work, source_dir):
    data = os.path.join(work, "data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(data)
    # The script only reaches the board and reports where it is, before and a while after the
    # resize; every stroke, the resize and every key below are real X events the window pumps
    # while the script waits. A script's frames are fixed steps run as fast as the build draws
    # them (a few milliseconds each in the sanitized build), so the wait around the first stroke
    # and the resize is counted generously in game time.
    script = os.path.join(work, "reach_level.txt")
    with open(script, "w") as f:
        f.write("wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\n"
                "click pack_warm_up\nwait 1\nclick level_1\nwait 1\ndump\nrect board\nwait 40\n"
                "rect board\ndump\nwait 100000\n")
    # The X and GL client libraries keep a few allocations for the life of the process, which a
    # sanitizer build would report as leaks on exit; the headless tests cover the game's own.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", "").replace(";", ":"), "detect_leaks=0"]))
    game = subprocess.Popen([binary, "--display", f"{WIDTH}x{HEIGHT}", "--quiet", "--data-dir", data,
                             "--script", script], stdout=subprocess.PIPE, text=True, env=env)
    try:
        window = xdo("search", "--sync", "--onlyvisible", "--pid", game.pid).split()[0]
        geometry = xdo("getwindowgeometry", "--shell", window)
        if f"WIDTH={WIDTH}" not in geometry or f"HEIGHT={HEIGHT}" not in geometry:
            fail("unexpected window geometry:\n" + geometry)
        xdo("windowfocus", "--sync", window)
        board = read_line(game, time.time() + 120)["board"]
        if not board or board.get("level_id") != "warm_up_001":
            fail("the first level is not on the board: " + json.dumps(board))
        upright = read_line(game, time.time() + 10)
        rows, cols, paths = solution(source_dir)
        drag(window, [cell_center(upright, rows, cols, r, c) for r, c in paths[0]])

        xdo("windowsize", "--sync", window, WIDE_WIDTH, WIDE_HEIGHT)
        wide = read_line(game, time.time() + 120)
        after = read_line(game, time.time() + 10)
        inside = wide["x"] >= 0 and wide["y"] >= 0 and wide["x"] + wide["w"] <= WIDE_WIDTH and \
            wide["y"] + wide["h"] <= WIDE_HEIGHT
        if wide == upright or not inside:
            fail("the board was not laid out again for the wide window: " + json.dumps([upright, wide]))
        if not ((after["board"] or {}).get("connected") or [False])[0]:
            fail("the line drawn before the resize is gone: " + json.dumps(after["board"]))
        for path in paths[1:]:
            drag(window, [cell_center(wide, rows, cols, r, c) for r, c in path])
        time.sleep(1)
        # Back through the popup and the screens to quitting on the home screen.
        for _ in range(8):
            if game.poll() is not None:
                break
            xdo("windowfocus", window)
            xdo("key", "Escape")
            time.sleep(1.5)
        status = game.wait(timeout=60)
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    if status != 0:
        fail(f"exit status {status}")
    with open(os.path.join(data, "save.json")) as f:
        record = json.load(f)["game"]
    completed = {e["pack_id"]: e["last_completed_level"] for e in record["last_completed"]}
    if completed.get("warm_up") != 0:
        fail("the save does not record the solved level: " + json.dumps(record))
    print("window test passed: warm_up level 1 solved by mouse across a resize, stars", record["star_amount"])


def main():
    if len(sys.argv) < 3:
        fail("usage: window_play.py GAME_BINARY WORK_DIR [--inner]")
    binary, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    source_dir = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    if "--inner" in sys.argv:
        inner(binary, work, source_dir)
        return
    if shutil.which("xvfb-run") is None or shutil.which("xdotool") is None:
        print("xvfb-run or xdotool is missing: skipped")
        sys.exit(SKIP)
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
               binary, work, "--inner"]
    sys.exit(subprocess.run(command).returncode)


if __name__ == "__main__":
    main()
