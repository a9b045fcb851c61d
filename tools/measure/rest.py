#!/usr/bin/env python3
"""Measures the game in a real window under Xvfb: CPU while the screen is still and while a
finger drags, frames drawn per second while dragging, and peak memory.

usage: rest.py GAME_BINARY [--runs N] [--seconds S] [--renderers gl,software]
Build GAME_BINARY as Release. Needs xvfb-run and xdotool; runs itself inside xvfb-run.
CPU is read from /proc/PID/stat (user + system time) over S seconds after the screen settled,
as a percentage of one core; each figure is the median of N runs.
  still main   the home screen, nothing touched
  still board  a 12 x 12 level, nothing touched
  dragging     the same board, the mouse held on a dot and moved one cell further out along a
               row of free cells and back, 120 moves a second (every move changes the line)
Wake-ups are the context switches of the game's threads over the same S seconds (the three
busiest threads by name beside the sum). Frames per second while dragging are the frames the window drew ("[SdlPlatform] Drew N frames")
beyond those of the same run without the drag, over S seconds. "software" runs with
SDL_RENDER_DRIVER=software, where the game paints with its own rasteriser.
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
WIDTH, HEIGHT = 540, 960
TICKS = os.sysconf("SC_CLK_TCK")


def twelve_by_twelve():
    for folder, _, files in sorted(os.walk(os.path.join(ROOT, "assets", "levels"))):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path) as f:
                f.readline()
                level = json.loads(f.read())
            open_board = all(kind == 0 for row in level.get("cells", []) for kind in row)
            if level["rows"] == 12 and level["cols"] == 12 and open_board:
                return path, level
    sys.exit("no 12 x 12 level under assets/levels")


def board_rect(game, level_path):
    """The board's rectangle as the game lays it out in a window of this size (display pixels from
    the top left), asked of a headless run of the same level."""
    with tempfile.TemporaryDirectory(prefix="tw_rest_rect_") as data:
        r = subprocess.run([game, "--headless", "--quiet", "--display", f"{WIDTH}x{HEIGHT}", "--level", level_path,
                            "--data-dir", data, "--script", "-"],
                           input="frames 2\nrect board\n", capture_output=True, text=True)
    for line in r.stdout.splitlines():
        if line.startswith("{"):
            return json.loads(line)
    sys.exit("the game reported no board: " + r.stderr[-2000:])


def cell_center(board, rows, cols, r, c):
    # The cells fill the board's square from its centre.
    s = board["w"] / max(rows, cols)
    cx, cy = board["x"] + board["w"] / 2, board["y"] + board["h"] / 2
    return round(cx + s * (c - cols / 2 + 0.5)), round(cy + s * (r - rows / 2 + 0.5))


def drag_path(level):
    """A dot and the longest straight run of free cells from it (at most 6): the finger goes out
    along it and back, so two moves within one frame rarely cancel out."""
    dots = set()
    for line in level["line_coords"]:
        dots.add((line[0], line[1]))
        dots.add((line[-2], line[-1]))
    best = []
    for line in level["line_coords"]:
        for r, c in ((line[0], line[1]), (line[-2], line[-1])):
            for dr, dc in ((0, 1), (0, -1), (1, 0), (-1, 0)):
                path = [(r, c)]
                while len(path) < 7:
                    n = (path[-1][0] + dr, path[-1][1] + dc)
                    if not (0 <= n[0] < level["rows"] and 0 <= n[1] < level["cols"]) or n in dots:
                        break
                    path.append(n)
                if len(path) > len(best):
                    best = path
    if len(best) < 3:
        sys.exit("no dot with two free cells in a row beside it")
    return best


def drag_cells(game, level_path, level):
    """Window pixels of the drag's cells: a dot, then free cells along its row or column."""
    rect = board_rect(game, level_path)
    return [cell_center(rect, level["rows"], level["cols"], *cell) for cell in drag_path(level)]


def mouse_drag(window, cells, seconds):
    """Holds the mouse on the first cell and moves it out to the last and back, 120 moves a second."""
    cycle = cells[1:] + cells[-2:0:-1] + cells[:1]
    xdo("mousemove", "--window", window, *cells[0])
    xdo("mousedown", 1)
    moves = []
    for i in range(int(seconds * 120)):
        moves += ["mousemove", "--window", window, *cycle[i % len(cycle)], "sleep", "0.0083"]
    xdo(*moves)
    xdo("mouseup", 1)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def switches(pid):
    """Each thread's name and context switches so far: how often it woke."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
            out[tid] = (fields["Name"].strip(), int(fields["voluntary_ctxt_switches"]) +
                        int(fields["nonvoluntary_ctxt_switches"]))
        except (OSError, KeyError, ValueError):
            pass
    return out


def wakeups(before, after, seconds):
    """Wake-ups a second of the threads alive over the whole span, by thread name."""
    by_name = {}
    for tid, (name, n) in after.items():
        if tid in before:
            by_name[name] = by_name.get(name, 0) + (n - before[tid][1]) / seconds
    return by_name


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def accept_consent(game, data):
    # The first start asks about ads once the location check has answered (in real time); answer
    # it headless so that the window opens on the screen itself.
    p = subprocess.Popen([game, "--headless", "--quiet", "--data-dir", data, "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    deadline = time.time() + 30
    while time.time() < deadline:
        p.stdin.write("frames 10\ndump\n")
        p.stdin.flush()
        if "consent" in json.loads(p.stdout.readline()).get("popups", []):
            break
        time.sleep(0.1)
    p.stdin.write("wait 1\nclick consent_non_personalized_button\nwait 1\nquit\n")
    p.stdin.close()
    p.wait(timeout=30)


def session(game, renderer, level_path, level, seconds, drag, board):
    """One window: settle, then S seconds still or dragging. CPU %, drawn frames, peak MB."""
    data = tempfile.mkdtemp(prefix="tw_rest_")
    try:
        accept_consent(game, data)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        if renderer == "software":
            env["SDL_RENDER_DRIVER"] = "software"
        args = [game, "--display", f"{WIDTH}x{HEIGHT}", "--data-dir", data]
        if board:
            args += ["--level", level_path]
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        window = xdo("search", "--sync", "--onlyvisible", "--pid", p.pid).split()[0]
        time.sleep(3)  # opening animations end
        start = cpu_seconds(p.pid)
        woke = switches(p.pid)
        began = time.perf_counter()
        if drag:
            mouse_drag(window, drag_cells(game, level_path, level), seconds)
        left = seconds - (time.perf_counter() - began)
        if left > 0:
            time.sleep(left)
        used = cpu_seconds(p.pid) - start
        elapsed = time.perf_counter() - began
        woken = wakeups(woke, switches(p.pid), elapsed)
        peak = peak_rss_mb(p.pid)
        p.terminate()
        _, out = p.communicate(timeout=30)
        m = re.search(r"\[SdlPlatform\] Drew (\d+) frames", out)
        drawn = int(m.group(1)) if m else 0
        renderer_line = re.search(r"\[SdlWindow\] Renderer: (\S+)", out)
        return 100 * used / elapsed, drawn, peak, renderer_line.group(1) if renderer_line else "?", woken
    finally:
        shutil.rmtree(data, ignore_errors=True)


def inner(game, runs, seconds, renderers):
    level_path, level = twelve_by_twelve()
    print(f"board: {os.path.relpath(level_path, ROOT)}; {runs} runs of {seconds:g} s each; medians")
    for renderer in renderers:
        rows = {}
        for name, board, drag in (("still main", False, False), ("still board", True, False),
                                  ("dragging", True, True)):
            rows[name] = [session(game, renderer, level_path, level, seconds, drag, board) for _ in range(runs)]
        used = rows["dragging"][0][3]
        for name, results in rows.items():
            cpu = statistics.median(r[0] for r in results)
            peak = statistics.median(r[2] for r in results)
            woke = {n: statistics.median(r[4].get(n, 0) for r in results) for n in results[0][4]}
            busiest = ", ".join(f"{n} {w:.0f}" for n, w in sorted(woke.items(), key=lambda kv: -kv[1])[:3])
            print(f"{renderer:8} ({used:8}) {name:12} CPU {cpu:5.2f} % of a core   peak RSS {peak:5.0f} MB   "
                  f"wake-ups {sum(woke.values()):5.1f} a second ({busiest})")
        extra = [d[1] - s[1] for d, s in zip(rows["dragging"], rows["still board"])]
        print(f"{renderer:8} ({used:8}) dragging     {statistics.median(extra) / seconds:5.1f} frames drawn per second")
    print("targets: still <= 2 %, dragging <= 30 %, 60 fps while dragging (software), peak RSS <= 120 MB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--renderers", default="gl,software")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    a = parser.parse_args()
    game = os.path.abspath(a.game)
    if a.inner:
        inner(game, a.runs, a.seconds, a.renderers.split(","))
        return
    if not shutil.which("xvfb-run") or not shutil.which("xdotool"):
        sys.exit("needs xvfb-run and xdotool")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__), game,
           "--runs", str(a.runs), "--seconds", str(a.seconds), "--renderers", a.renderers, "--inner"]
    sys.exit(subprocess.run(cmd).returncode)


if __name__ == "__main__":
    main()
