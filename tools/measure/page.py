#!/usr/bin/env python3
"""Measures what the game costs a phone and a desktop: the page in headless Chromium and the window
under Xvfb beside a present-only baseline, and prints one table.

usage: page.py [--site DIR] [--game BINARY] [--seconds S] [--only page,window] [--renderers webgl,2d]
  --site     the built page (make web; default build/web)
  --game     a Release build of the desktop game (default build/release/src/game/tanglewire)
  --seconds  how long each still and each drag figure is taken over (default 10)
  --renderers  the page's surfaces to measure (default both)

The page runs as a 360 x 640 phone at device ratio 3 (a 1080 x 1920 canvas), with Chromium's CPU
throttling at x1 and at x4 (roughly a mid-range phone), once with WebGL and once in the 2D fallback
(WebGL turned off, so the page draws with the software rasteriser):
  still home, still board  main-thread busy share over S s (Performance.getMetrics TaskDuration
                           against its Timestamp), the home screen and then a 12 x 12 level, after
                           3 s to settle
  drag                     touches moved one cell a frame (60 a second) out along the board's
                           longest line and back for S s: the page's own work per drawn frame
                           (window.tanglewire.frameTimes) as median and p95, and drawn frames a second
  first download           the encoded (compressed) bodies of every response of a fresh load, with
                           the cache off and no service worker: those that ended before the first
                           drawn frame, and all of them 10 s later
The window: CPU of the game (% of one core, /proc) while the mouse drags on the same kind of board
(rest.py's drag, 120 moves a second), beside a tiny SDL program built from present_only.c that only
fills and presents its window on each mouse move, driven by the same xdotool drag.
Needs /usr/bin/python3 with selenium and chromium (page), xvfb-run, xdotool and a C compiler with
SDL2 (window).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import cdp_pipe  # noqa: E402
import rest  # noqa: E402

PHONE = (360, 640, 3)
LARGE_LEVEL = "far_reach/001.txt"  # 12 x 12, no blocks
CONSENT = "wait 3\nclick consent_personalized_button\nwait 1\n"
SETTLE = 3


# ---- the page ----

def busy_share(browser, seconds):
    def metrics():
        return {m["name"]: m["value"] for m in browser.cdp("Performance.getMetrics")["metrics"]}
    browser.cdp("Performance.enable", timeDomain="timeTicks")
    before = metrics()
    time.sleep(seconds)
    after = metrics()
    return (after["TaskDuration"] - before["TaskDuration"]) / (after["Timestamp"] - before["Timestamp"])


def board_drag(browser, seconds):
    import web_play
    rows, cols, paths = web_play.level_paths(ROOT, LARGE_LEVEL)
    rect = browser.board_rect()
    line = [web_play.cell_css(rect, rows, cols, r, c, PHONE[2]) for r, c in max(paths, key=len)]
    cycle = line + line[-2:0:-1]
    moves = [cycle[i % len(cycle)] for i in range(int(seconds * 60))]
    # Sent on a connection of its own without waiting for each acknowledgement, which in headless
    # Chromium without a GPU comes only after the compositor's next frame.
    pipe = cdp_pipe.CdpPipe(browser.driver)
    touch = lambda kind, p: pipe.send("Input.dispatchTouchEvent", type=kind, touchPoints=[
        {"x": p[0], "y": p[1], "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}] if p else [])
    browser.driver.execute_script("window.tanglewire.frameTimes.length = 0;")
    began = time.perf_counter()
    touch("touchStart", moves[0])
    for i, p in enumerate(moves[1:], start=1):
        time.sleep(max(0.0, began + i / 60 - time.perf_counter()))
        touch("touchMove", p)
    touch("touchEnd", None)
    elapsed = time.perf_counter() - began
    time.sleep(0.5)
    pipe.close()
    frames = browser.driver.execute_script("return window.tanglewire.frameTimes;")
    drawn = sorted(f["ms"] for f in frames if f["drawn"]) or [0]
    return statistics.median(drawn), drawn[int(len(drawn) * 0.95)], len(drawn) / elapsed


def page_figures(work, base, renderer, seconds):
    import web_play
    flags = () if renderer == "webgl" else ("--disable-webgl", "--disable-webgl2")
    browser = web_play.Browser(work, base, extra_flags=flags)
    figures = {}
    try:
        browser.emulate(*PHONE)
        browser.open("fresh=1&offline=0")
        browser.run_script(CONSENT)
        shown = browser.driver.execute_script("return window.tanglewire.renderer;")
        if shown != renderer:
            sys.exit(f"the page draws with {shown}, not {renderer}")
        for rate in (1, 4):
            browser.open("offline=0")
            time.sleep(SETTLE)
            browser.cdp("Emulation.setCPUThrottlingRate", rate=rate)
            figures[("home", rate)] = busy_share(browser, seconds)
            browser.cdp("Emulation.setCPUThrottlingRate", rate=1)
            browser.open(f"offline=0&level=/test-levels/{LARGE_LEVEL}")
            time.sleep(SETTLE)
            browser.cdp("Emulation.setCPUThrottlingRate", rate=rate)
            figures[("board", rate)] = busy_share(browser, seconds)
            figures[("drag", rate)] = board_drag(browser, seconds)
            browser.cdp("Emulation.setCPUThrottlingRate", rate=1)
    finally:
        browser.close()
    return figures


def first_download(work, base):
    import web_play
    browser = web_play.Browser(work, base)
    try:
        browser.emulate(*PHONE)
        browser.cdp("Network.enable")
        browser.cdp("Network.setCacheDisabled", cacheDisabled=True)
        browser.open("fresh=1&offline=0")
        sizes = "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))" \
                ".map((e) => [e.responseEnd, e.encodedBodySize || 0]);"
        drawn = browser.driver.execute_script(
            "const f = window.tanglewire.frameTimes.find((t) => t.drawn); return f ? f.at : performance.now();")
        early = browser.driver.execute_script(sizes)
        time.sleep(10)
        every = browser.driver.execute_script(sizes)
    finally:
        browser.close()
    return sum(n for end, n in early if end <= drawn), sum(n for _, n in every)


# ---- the window ----

def build_baseline(folder):
    binary = os.path.join(folder, "present_only")
    flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], check=True, capture_output=True,
                           text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", binary, os.path.join(HERE, "present_only.c"), *flags], check=True)
    return binary


def baseline_cpu(binary, cells, seconds):
    p = subprocess.Popen([binary, str(rest.WIDTH), str(rest.HEIGHT)], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        window = rest.xdo("search", "--sync", "--onlyvisible", "--pid", p.pid).split()[0]
        time.sleep(1)
        start, began = rest.cpu_seconds(p.pid), time.perf_counter()
        rest.mouse_drag(window, cells, seconds)
        return 100 * (rest.cpu_seconds(p.pid) - start) / (time.perf_counter() - began)
    finally:
        p.terminate()
        p.wait(timeout=30)


def window_inner(game, seconds):
    """Inside xvfb-run: prints the game's and the baseline's drag CPU as one line."""
    level_path, level = rest.twelve_by_twelve()
    with tempfile.TemporaryDirectory(prefix="tw_page_window_") as folder:
        baseline = build_baseline(folder)
        cells = rest.drag_cells(game, level_path, level)
        ours = rest.session(game, "gl", level_path, level, seconds, True, True)
        theirs = baseline_cpu(baseline, cells, seconds)
    print(f"WINDOW {ours[0]:.2f} {theirs:.2f} {ours[3]}")


def window_figures(game, seconds):
    if not shutil.which("xvfb-run") or not shutil.which("xdotool"):
        return None
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
           "--game", game, "--seconds", str(seconds), "--window-inner"]
    out = subprocess.run(cmd, capture_output=True, text=True)
    for line in out.stdout.splitlines():
        if line.startswith("WINDOW "):
            ours, theirs, renderer = line.split()[1:]
            return float(ours), float(theirs), renderer
    sys.exit("the window run failed:\n" + out.stdout[-2000:] + out.stderr[-2000:])


# ---- the table ----

def print_table(pages, download, window):
    columns = [(r, rate) for r in pages for rate in (1, 4)]
    print("| figure | " + " | ".join(f"{r} x{rate}" for r, rate in columns) + " |")
    print("|---|" + "---|" * len(columns))
    for name, key in (("page main thread, still home screen", "home"), ("page main thread, still 12 x 12 board", "board")):
        print(f"| {name} | " + " | ".join(f"{100 * pages[r][(key, rate)]:.1f} %" for r, rate in columns) + " |")
    print("| page drag frame work, median (p95) | " +
          " | ".join("{:.1f} ms ({:.1f} ms)".format(*pages[r][("drag", rate)][:2]) for r, rate in columns) + " |")
    print("| page drag, drawn frames a second | " +
          " | ".join(f"{pages[r][('drag', rate)][2]:.0f}" for r, rate in columns) + " |")
    if download:
        print(f"\nfirst download: {download[0] / 1e6:.2f} MB before the first frame, {download[1] / 1e6:.2f} MB in all")
    if window:
        print(f"window drag CPU ({window[2]}): game {window[0]:.1f} %, present-only baseline {window[1]:.1f} % of a core"
              f" ({window[0] / max(window[1], 0.01):.1f}x)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "release", "src", "game", "tanglewire"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--only", default="page,window")
    parser.add_argument("--renderers", default="webgl,2d")
    parser.add_argument("--window-inner", action="store_true", help=argparse.SUPPRESS)
    a = parser.parse_args()
    game = os.path.abspath(a.game)
    if a.window_inner:
        window_inner(game, a.seconds)
        return
    parts = a.only.split(",")
    pages, download, window = {}, None, None
    if "page" in parts:
        if not os.path.isfile(os.path.join(a.site, "tanglewire.wasm")):
            sys.exit(f"no page in {a.site}: build it with make web")
        import serve
        server = serve.make_server(os.path.abspath(a.site), mounts={"/test-levels/": os.path.join(ROOT, "assets", "levels")})
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{server.server_address[1]}/"
        work = tempfile.mkdtemp(prefix="tw_page_")
        try:
            for renderer in a.renderers.split(","):
                pages[renderer] = page_figures(work, base, renderer, a.seconds)
            download = first_download(work, base)
        finally:
            server.shutdown()
            shutil.rmtree(work, ignore_errors=True)
    if "window" in parts:
        if not os.path.isfile(game):
            sys.exit(f"no game at {game}: build a Release one (cmake -DCMAKE_BUILD_TYPE=Release)")
        window = window_figures(game, a.seconds)
    if pages:
        print_table(pages, download, window)
    else:
        print_table({}, download, window)


if __name__ == "__main__":
    main()
