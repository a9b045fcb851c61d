#!/usr/bin/env python3
"""The browser build in a real headless Chromium: builds the page, serves it on loopback, waits for
its first frame, checks the canvas is in the game's colours, plays the first level with real touch
events, reloads and finds the star kept, and holds runScript's dumps (and the daily board of a date, and a
run in another language) to the native driver's.

usage: web_play.py SOURCE_DIR WORK_DIR NATIVE_BINARY [--screenshots DIR] [--measure]
Exits 77 (skipped) only when emscripten is missing. With --screenshots it also writes the page at a
phone and a tablet size; with --measure it prints the start, size and frame-time figures repeatedly.
"""
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import serve  # noqa: E402
import web_pixels  # noqa: E402
import web_download_checks  # noqa: E402
import web_storage_checks  # noqa: E402

FIRST_LEVEL = "warm_up/001.txt"
LARGE_LEVEL = "far_reach/001.txt"  # 12 x 12, no blocks
# A 9:16 phone, so the canvas is the reference layout at ratio 3.
PHONE_CSS = (360, 640, 3)
# A phone held sideways: a 2532 x 1170 canvas at 480 dpi.
SIDEWAYS_CSS = (844, 390, 3)
STEP = "0.016666668"
BACKGROUND = (0x0F, 0x14, 0x20)
PRIMARY = (0x4C, 0x8D, 0xFF)
STAR = (0xFF, 0xC8, 0x3D)
REACH_FIRST_LEVEL = ("wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\n"
                     "click pack_warm_up\nwait 1\nclick level_1\nwait 1\ndump\n")


def fail(message):
    print("web test failed: " + message, file=sys.stderr)
    sys.exit(1)


def level_paths(source, level):
    with open(os.path.join(source, "assets", "levels", level)) as f:
        f.readline()  # the level id
        data = json.loads(f.read())
    paths = [[(c[i], c[i + 1]) for i in range(0, len(c), 2)] for c in data["line_coords"]]
    return data["rows"], data["cols"], paths


def cell_css(board, rows, cols, r, c, ratio):
    """CSS pixels of a cell's centre, from the board's rectangle as the game reports it (device
    pixels from the top left): the cells fill its square from the centre."""
    s = board["w"] / max(rows, cols)
    cx, cy = board["x"] + board["w"] / 2, board["y"] + board["h"] / 2
    return (cx + s * (c - cols / 2 + 0.5)) / ratio, (cy + s * (r - rows / 2 + 0.5)) / ratio


def build(source, work):
    build_dir, site = os.path.join(work, "build"), os.path.join(work, "site")
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(["emcmake", "cmake", "-S", source, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DTW_BUILD_TESTS=OFF", f"-DTW_WEB_OUT_DIR={site}"], check=True, env=env, stdout=subprocess.DEVNULL)
    started = time.time()
    subprocess.run(["cmake", "--build", build_dir, "-j4", "--target", "tanglewire"], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    print(f"web build: {time.time() - started:.1f} s")
    return site


def compressed_size(site):
    total = 0
    for root, _, files in os.walk(site):
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                total += len(gzip.compress(f.read(), 6))
    return total


class Browser:
    def __init__(self, work, base, extra_flags=()):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        options = Options()
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync"):
            options.add_argument(flag)
        for flag in extra_flags:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=work)
        options.add_argument("--user-data-dir=" + self.profile)
        options.add_argument("--window-size=800,1300")
        self.driver = webdriver.Chrome(options=options)
        self.driver.set_script_timeout(120)
        self.base = base

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def emulate(self, width, height, ratio):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio, mobile=True)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, query):
        started = time.time()
        self.driver.get(self.base + ("?" + query if query else ""))
        first = self.driver.execute_async_script(
            "const done = arguments[0];"
            "const wait = () => window.tanglewire ? window.tanglewire.ready.then(() => done(window.tanglewire.firstFrameMs))"
            "                                     : setTimeout(wait, 10);"
            "wait(); setTimeout(() => done(null), 60000);")
        if first is None:
            fail("the page drew no first frame within a minute: " + self.console())
        return first, time.time() - started

    def run_script(self, text):
        return self.driver.execute_async_script(
            "window.tanglewire.runScript(arguments[0]).then(arguments[1], (e) => arguments[1]('failed: ' + e));", text)

    def board_rect(self):
        lines = [line for line in self.run_script("rect board\n") if line.startswith("{")]
        if not lines:
            fail("the page reports no board")
        return json.loads(lines[-1])

    def dump(self, script="dump\n"):
        lines = self.run_script(script)
        dumps = [json.loads(line) for line in lines if line.startswith("{")]
        if not dumps:
            fail(f"no dump from {script!r}: {lines}")
        return dumps[-1]

    def touch_path(self, points, pause=0.03):
        def point(p):
            return [{"x": p[0], "y": p[1], "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point(points[0]))
        time.sleep(pause)
        for p in points[1:]:
            self.cdp("Input.dispatchTouchEvent", type="touchMove", touchPoints=point(p))
            time.sleep(pause)
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(pause)

    def canvas_colours(self):
        return self.driver.execute_script("""
            const c = document.getElementById('game');
            const probe = document.createElement('canvas');
            probe.width = c.width; probe.height = c.height;
            const g = probe.getContext('2d');
            g.drawImage(c, 0, 0);
            const d = g.getImageData(0, 0, c.width, c.height).data;
            const counts = {};
            for (let i = 0; i < d.length; i += 4) {
                const key = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
                counts[key] = (counts[key] || 0) + 1;
            }
            return [c.width, c.height, counts];""")

    def screenshot(self, path):
        import base64
        shot = self.cdp("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def console(self):
        try:
            return "\n".join(e["message"] for e in self.driver.get_log("browser"))
        except Exception:
            return ""


def share(counts, total, colour, tolerance=0):
    hits = 0
    for key, n in counts.items():
        k = int(key)
        rgb = ((k >> 16) & 255, (k >> 8) & 255, k & 255)
        if all(abs(a - b) <= tolerance for a, b in zip(rgb, colour)):
            hits += n
    return hits / total


def check_palette(browser, renderer):
    if browser.driver.execute_script("return window.tanglewire.renderer;") != renderer:
        fail(f"the page does not draw with {renderer}")
    width, height, counts = browser.canvas_colours()
    expected = PHONE_CSS[0] * PHONE_CSS[2], PHONE_CSS[1] * PHONE_CSS[2]
    if (width, height) != expected:
        fail(f"canvas is {width}x{height}, not {expected[0]}x{expected[1]} at the device's pixel ratio")
    total = width * height
    background, primary, star = share(counts, total, BACKGROUND), share(counts, total, PRIMARY, 2), share(counts, total, STAR, 2)
    if background < 0.4 or primary < 0.01 or star < 0.0005:
        fail(f"canvas not in the game's colours: background {background:.3f}, button {primary:.4f}, star {star:.4f}")


def native_lines(native, source, work, script):
    data = tempfile.mkdtemp(prefix="native-", dir=work)
    path = os.path.join(data, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    run = subprocess.run([native, "--headless", "--quiet", "--seed", "5", "--dt", STEP, "--data-dir", data,
                          "--level", os.path.join(source, "assets", "levels", FIRST_LEVEL), "--script", path],
                         capture_output=True, text=True, env=env, timeout=120)
    return run.stdout.splitlines() + [line for line in run.stderr.splitlines() if line.startswith("script error:")]


def without_clock(line):
    if not line.startswith("{"):
        return line
    dump = json.loads(line)
    # Counters since start: the page had run frames of its own before the script.
    for key in ("frame", "time", "drawn_frames"):
        dump.pop(key, None)
    return json.dumps(dump, sort_keys=True)


def play_first_level(browser, source):
    first_ms, _ = browser.open("fresh=1")
    board = browser.dump(REACH_FIRST_LEVEL)["board"]
    if not board or board.get("level_id") != "warm_up_001":
        fail("the first level is not on the board: " + json.dumps(board))
    rows, cols, paths = level_paths(source, FIRST_LEVEL)
    board_rect = browser.board_rect()
    for path in paths:
        browser.touch_path([cell_css(board_rect, rows, cols, r, c, PHONE_CSS[2]) for r, c in path])
    time.sleep(1.5)
    dump = browser.dump()
    if "level_complete" not in dump["popups"] or not dump["board"]["complete"]:
        fail("touch play did not complete the level: " + json.dumps({k: dump[k] for k in ("popups", "board")}))
    if dump["progress"]["completed"].get("warm_up", {}).get("0") is None:
        fail("the solved level is not in the progress: " + json.dumps(dump["progress"]))
    stars = dump["progress"]["stars"]
    browser.open("")
    kept = browser.dump("frames 1\ndump\n")["progress"]
    if kept["stars"] != stars or kept["completed"].get("warm_up", {}).get("0") is None:
        fail(f"the reload lost the star ({stars} before): " + json.dumps(kept))
    print(f"touch play: level complete, {stars} star(s) kept over a reload")
    return first_ms


def play_offline(browser):
    """Once the service worker holds the page, it opens and plays with the network gone."""
    browser.open("fresh=1")
    cached = browser.driver.execute_async_script(
        "const done = arguments[0];"
        "navigator.serviceWorker.ready.then(async (r) => {"
        "  for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise(t => setTimeout(t, 50));"
        "  const keys = await caches.keys();"
        "  const cache = keys.length ? await caches.open(keys[0]) : null;"
        "  done(cache ? (await cache.keys()).length : 0);"
        "}, (e) => done(-1)); setTimeout(() => done(-2), 30000);")
    if cached < 5:
        fail(f"the service worker holds {cached} files")
    browser.cdp("Network.enable")
    browser.cdp("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    try:
        browser.open("fresh=1")
        if browser.dump("wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\ndump\n")["screen"] != "bundles":
            fail("offline, the page does not play")
    finally:
        browser.cdp("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    print(f"offline: the service worker keeps {cached} files and the page plays without the network")


def storage(browser):
    return json.loads(browser.driver.execute_script("return localStorage.getItem('tanglewire:/save') || '{}';"))


def save_rules_in_the_page(browser):
    """A hidden tab writes the save; a bad save file is kept aside, in the browser's storage too."""
    browser.open("fresh=1")
    browser.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
    browser.driver.execute_script(
        "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
        "document.dispatchEvent(new Event('visibilitychange'));")
    kept = storage(browser)
    browser.driver.execute_script(
        "Object.defineProperty(document, 'hidden', {value: false, configurable: true});"
        "document.dispatchEvent(new Event('visibilitychange'));")
    if "save.json" not in kept or "game" not in json.loads(kept["save.json"]):
        fail("hiding the tab did not write the save: " + json.dumps(kept)[:300])
    broken = json.dumps({"save.json": "{\"game\": [not json"})
    browser.driver.execute_script("localStorage.setItem('tanglewire:/save', arguments[0]);", broken)
    browser.open("")
    dump = browser.dump("frames 2\ndump\n")
    browser.driver.execute_script("Module.twPage.persist();")
    aside = [name for name in storage(browser) if name.startswith("save.json.bad-")]
    if not aside or storage(browser)[aside[0]] != "{\"game\": [not json":
        fail("the bad save was not kept aside: " + json.dumps(storage(browser))[:300])
    if dump["progress"]["stars"] != 0:
        fail("a bad save did not start the game afresh")
    print("storage: a hidden tab writes the save, a bad save is kept aside as " + aside[0])


def back_from_the_browser(browser):
    """The browser's back (history) and Escape are the game's back key."""
    browser.open("fresh=1")
    reach_bundles = "wait 3\nclick consent_personalized_button\nwait 1\nclick play_button\nwait 1\ndump\n"
    if browser.dump(reach_bundles)["screen"] != "bundles":
        fail("the bundles screen did not open")
    browser.driver.execute_script("history.back();")
    time.sleep(0.8)
    if browser.dump("wait 0.5\ndump\n")["screen"] != "main":
        fail("the browser's back did not go back")
    browser.dump("click play_button\nwait 1\ndump\n")
    browser.cdp("Input.dispatchKeyEvent", type="keyDown", key="Escape", code="Escape", windowsVirtualKeyCode=27)
    browser.cdp("Input.dispatchKeyEvent", type="keyUp", key="Escape", code="Escape", windowsVirtualKeyCode=27)
    time.sleep(0.3)
    if browser.dump("wait 0.5\ndump\n")["screen"] != "main":
        fail("Escape did not go back")
    print("back: the browser's history and Escape both go back a screen")


def sideways_phone(browser):
    """Held sideways, the page's canvas follows the window at its ratio, and the home screen's and the
    game screen's controls keep a finger's size (44 points, 3 device pixels each) inside it."""
    w, h, ratio = SIDEWAYS_CSS
    browser.emulate(w, h, ratio)
    browser.open("fresh=1")
    finger = 44 * ratio
    script = ("wait 3\nclick consent_personalized_button\nwait 1\nrect play_button\nrect settings_button\n"
              "click play_button\nwait 1\nclick pack_warm_up\nwait 1\nclick level_1\nwait 1\n"
              "rect back_button\nrect hint_button\nrect reset_button\ndump\n")
    lines = [json.loads(line) for line in browser.run_script(script) if line.startswith("{")]
    rects = [line for line in lines if "name" in line]
    if len(rects) != 5 or lines[-1].get("screen") != "game":
        fail(f"sideways, the walk to the first level went astray: {lines}")
    for r in rects:
        if min(r["w"], r["h"]) < finger - 0.5 or r["x"] < 0 or r["y"] < 0 or \
                r["x"] + r["w"] > w * ratio + 0.5 or r["y"] + r["h"] > h * ratio + 0.5:
            fail(f"sideways at {w}x{h} ratio {ratio}, {r['name']} is not a finger's size inside the canvas: {r}")
    print(f"sideways {w}x{h} at ratio {ratio}: every control checked is at least {finger:.0f} device pixels")
    browser.emulate(*PHONE_CSS)


def rests_when_still(browser):
    """A still page runs no frames until something happens: a tap wakes it, and it rests again."""
    count = lambda: browser.driver.execute_script("return window.tanglewire.frameCount;")
    time.sleep(1)
    before = count()
    time.sleep(1)
    still = count() - before
    if still > 0:
        fail(f"the still page ran {still} frames in a second")
    point = [{"x": 20, "y": 20, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
    browser.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    browser.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    time.sleep(0.3)
    woken = count() - before
    if woken < 1:
        fail("a tap did not wake the still page")
    time.sleep(1)
    settled = count()
    time.sleep(1)
    if count() != settled:
        fail("the page did not rest again after the tap")
    print(f"rest: no frames in a second of stillness; a tap ran {woken} before it rested again")


def compare_with_native(browser, source, work, native):
    rows, cols, paths = level_paths(source, FIRST_LEVEL)
    script = "wait 1\ndump\n"
    for path in paths[:-1]:
        script += "draw " + " ".join(f"{r},{c}" for r, c in path) + "\nwait 0.25\ndump\n"
    script += "key back\nwait 0.5\ndump\n"
    script += "draw " + " ".join(f"{r},{c}" for r, c in paths[-1]) + "\nwait 2\ndump\npress-cell 99 99\n"
    browser.open(f"fresh=1&seed=5&fixed_dt={STEP}&level=/test-levels/{FIRST_LEVEL}")
    page = browser.run_script(script)
    native = native_lines(native, source, work, script)
    # The first dump holds what each logged while starting (its own save path); the rest must agree.
    if len(page) != len(native) or len(page) < 3:
        fail(f"runScript printed {len(page)} lines, the native driver {len(native)}:\n{page}\n{native}")
    for i, (a, b) in enumerate(zip(page[1:], native[1:]), start=2):
        if without_clock(a) != without_clock(b):
            fail(f"line {i} differs:\n page:   {a}\n native: {b}")
    if not page[-1].startswith("script error:"):
        fail("the bad line gave no script error: " + page[-1])
    print(f"runScript: {len(page)} lines equal the native driver's")


def daily_matches_native(browser, work, native):
    """The page makes the same daily board as the desktop game on the same date: the Sunday one, the
    largest of the week. An untouched board's lines are its end points; with the one solution they
    fix, equal end points are the same level."""
    date = "2026-12-27"
    play = "wait 1\nclick daily_button\nwait 1\ndump\n"
    browser.open(f"fresh=1&date={date}")
    page = browser.dump("wait 3\nclick consent_personalized_button\nwait 1\n" + play)
    data = tempfile.mkdtemp(prefix="native-daily-", dir=work)
    with open(os.path.join(data, "save.json"), "w") as f:
        f.write('{"mobile_ads_manager":{"consent_status":1}}')
    run = subprocess.run([native, "--headless", "--quiet", "--date", date, "--data-dir", data, "--script", "-"],
                         input=play, capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    dumps = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    if run.returncode != 0 or not dumps:
        fail(f"the native daily run failed ({run.returncode}): {run.stderr}")
    native_dump = dumps[-1]
    if not page["board"] or page["board"]["level_id"] != "daily_" + date:
        fail("the page shows no daily board: " + json.dumps(page["board"]))
    for key in ("level_id", "rows", "cols", "lines"):
        if page["board"].get(key) != (native_dump["board"] or {}).get(key):
            fail(f"the daily board's {key} differs:\n page:   {page['board'].get(key)}\n"
                 f" native: {(native_dump['board'] or {}).get(key)}")
    if page.get("daily") != native_dump.get("daily"):
        fail(f"the daily record differs:\n page:   {page.get('daily')}\n native: {native_dump.get('daily')}")
    print(f"daily: the page's {page['board']['rows']} x {page['board']['cols']} board of {date} is the native one")


def language_matches_native(browser, source, work, native):
    """`lang=X` in the page and `--lang X` headless print the same dump lines for the same script:
    German when its table is there, and the pseudo-language, whose every text is bracketed."""
    languages = [lang for lang in ("de", "qps")
                 if lang == "qps" or os.path.exists(os.path.join(source, "assets", "strings", lang + ".json"))]
    script = ("wait 1\ndump\nclick settings_button\nwait 1\nclick preferences_button\nwait 1\ndump\n"
              "click preferences_close_button\nwait 1\nclick settings_close_button\nwait 1\nclick play_button\n"
              "wait 1\ndump\nclick pack_warm_up\nwait 1\nclick level_1\nwait 1\ndump\n")
    for lang in languages:
        browser.open(f"fresh=1&seed=5&fixed_dt={STEP}&lang={lang}")
        browser.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
        page = browser.run_script(script)
        data = tempfile.mkdtemp(prefix="native-lang-", dir=work)
        with open(os.path.join(data, "save.json"), "w") as f:
            f.write('{"mobile_ads_manager":{"consent_status":1}}')
        run = subprocess.run([native, "--headless", "--quiet", "--seed", "5", "--dt", STEP, "--lang", lang,
                              "--data-dir", data, "--script", "-"], input=script, capture_output=True, text=True,
                             timeout=120, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        lines = run.stdout.splitlines()
        if run.returncode != 0 or len(lines) != len(page) or len(page) < 4:
            fail(f"lang={lang}: the page printed {len(page)} lines, the native driver {len(lines)} "
                 f"({run.returncode}): {run.stderr}")
        if json.loads(page[-1]).get("language") != lang:
            fail(f"lang={lang}: the page speaks {json.loads(page[-1]).get('language')}")
        # The first dump holds what each logged while starting; the rest must agree. The sounds
        # playing are left out: a button's click still sounds in the page a second after it, in
        # every language, where the driver's has ended (the level script above has no clicks).
        def texts(line):
            dump = json.loads(without_clock(line))
            dump.pop("sound", None)
            return json.dumps(dump, sort_keys=True)
        for i, (a, b) in enumerate(zip(page[1:], lines[1:]), start=2):
            if texts(a) != texts(b):
                fail(f"lang={lang}: line {i} differs:\n page:   {a}\n native: {b}")
        print(f"lang={lang}: {len(page)} dump lines equal the native driver's --lang {lang}")


def frame_figures(browser, source):
    """Drags along the longest line of a 12 x 12 board with touches; the page's own frame times."""
    browser.open(f"fresh=1&level=/test-levels/{LARGE_LEVEL}")
    rows, cols, paths = level_paths(source, LARGE_LEVEL)
    path = max(paths, key=len)
    browser.dump("wait 1\ndump\n")
    browser.driver.execute_script("window.tanglewire.frameTimes.length = 0;")
    board_rect = browser.board_rect()
    points = [cell_css(board_rect, rows, cols, r, c, PHONE_CSS[2]) for r, c in path]
    # Back and forth, so the line grows and shrinks under the finger for a while.
    browser.touch_path(points + points[::-1] + points, pause=1 / 60)
    frames = browser.driver.execute_script("return window.tanglewire.frameTimes;")
    if browser.dump()["board"]["moves"] < 1:
        fail("the drag on the 12 x 12 board drew nothing")
    drawn = sorted(f["ms"] for f in frames if f["drawn"]) or [0]
    gaps = sorted(b["at"] - a["at"] for a, b in zip(frames, frames[1:]))
    return {"drawn_median": statistics.median(drawn), "drawn_p95": drawn[int(len(drawn) * 0.95)],
            "gap_median": statistics.median(gaps), "gap_p95": gaps[int(len(gaps) * 0.95)],
            "frames": len(frames), "drawn": sum(1 for f in frames if f["drawn"])}


def screenshots(browser, folder):
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, ratio) in {"phone": (390, 844, 3), "tablet": (820, 1180, 2), "sideways": SIDEWAYS_CSS}.items():
        browser.emulate(w, h, ratio)
        browser.open("fresh=1")
        browser.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
        time.sleep(0.3)
        browser.screenshot(os.path.join(folder, f"{name}-main.png"))
        browser.run_script("click play_button\nwait 1\nclick pack_warm_up\nwait 1\nclick level_1\nwait 1\n"
                           "draw 2,4 1,4 1,3\ndraw 2,3 3,3 3,2\nwait 0.5\n")
        time.sleep(0.3)
        browser.screenshot(os.path.join(folder, f"{name}-game.png"))
    browser.emulate(*PHONE_CSS)


def main():
    if len(sys.argv) < 4:
        fail(__doc__)
    source, work, native = (os.path.abspath(a) for a in sys.argv[1:4])
    if shutil.which("em++") is None or shutil.which("emcmake") is None:
        print("emscripten (em++) is missing: skipped; scripts/install-deps installs it")
        sys.exit(SKIP)
    try:
        import selenium  # noqa: F401
    except ImportError:
        fail("python3-selenium is missing (scripts/install-deps installs it); run with /usr/bin/python3")
    os.makedirs(work, exist_ok=True)
    site = build(source, work)
    size = compressed_size(site)
    print(f"compressed transfer: {size / 1e6:.2f} MB (gzip -6 of every file of the page)")
    if size > 6e6:
        fail("the page is larger than 6 MB compressed")

    server = serve.make_server(site, mounts={"/test-levels/": os.path.join(source, "assets", "levels")})
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Browser(work, f"http://127.0.0.1:{server.server_address[1]}/")
    try:
        if "--screenshots-only" in sys.argv:
            screenshots(browser, os.path.abspath(sys.argv[sys.argv.index("--screenshots-only") + 1]))
            return
        browser.emulate(*PHONE_CSS)
        first_ms = play_first_level(browser, source)
        play_offline(browser)
        back_from_the_browser(browser)
        save_rules_in_the_page(browser)
        web_storage_checks.run(browser, source)
        web_download_checks.run(browser, site, fail)
        browser.open("fresh=1")
        browser.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
        time.sleep(0.3)
        check_palette(browser, browser.driver.execute_script("return window.tanglewire.renderer;"))
        rests_when_still(browser)
        sideways_phone(browser)
        compare_with_native(browser, source, work, native)
        daily_matches_native(browser, work, native)
        language_matches_native(browser, source, work, native)
        web_pixels.check_page(browser, source, work, native, PHONE_CSS)
        rounds = 5 if "--measure" in sys.argv else 1
        starts, figures = [first_ms], []
        for _ in range(rounds):
            starts.append(browser.open("fresh=1")[0])
            figures.append(frame_figures(browser, source))
        renderer = browser.driver.execute_script("return window.tanglewire.renderer;")
        print(f"start to first frame: median {statistics.median(starts):.0f} ms of {len(starts)} loads ({renderer})")
        median = {key: statistics.median(f[key] for f in figures) for key in figures[0]}
        print("12x12 drag: drawn frame work median {drawn_median:.2f} ms, p95 {drawn_p95:.2f} ms; "
              "frame interval median {gap_median:.2f} ms, p95 {gap_p95:.2f} ms; "
              "{drawn:.0f} of {frames:.0f} frames drawn".format(**median))
        if "--screenshots" in sys.argv:
            screenshots(browser, os.path.abspath(sys.argv[sys.argv.index("--screenshots") + 1]))
    except SystemExit:
        print(browser.console(), file=sys.stderr)
        raise
    finally:
        browser.close()
    # Without WebGL the page draws with the software rasteriser into a 2D canvas.
    fallback = Browser(work, browser.base, extra_flags=("--disable-webgl", "--disable-webgl2"))
    try:
        fallback.emulate(*PHONE_CSS)
        fallback.open("fresh=1")
        fallback.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
        time.sleep(0.3)
        check_palette(fallback, "2d")
        print("2d canvas: drawn in the game's colours without WebGL")
        web_pixels.check_pixels(fallback, source, work, native)
        if "--measure" in sys.argv:
            figures = [frame_figures(fallback, source) for _ in range(5)]
            median = {key: statistics.median(f[key] for f in figures) for key in figures[0]}
            print("12x12 drag, 2d canvas: drawn frame work median {drawn_median:.2f} ms, p95 {drawn_p95:.2f} ms; "
                  "frame interval median {gap_median:.2f} ms, p95 {gap_p95:.2f} ms".format(**median))
    except SystemExit:
        print(fallback.console(), file=sys.stderr)
        raise
    finally:
        fallback.close()
        server.shutdown()
    print("web test passed")


if __name__ == "__main__":
    main()
