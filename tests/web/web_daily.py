#!/usr/bin/env python3
"""Opens the daily puzzle in a built page under CPU throttling, as a player does (a real tap on the
Daily pill, the page in real time), and reports how long the main thread was held: the longest task
the browser saw (it reports those over 50 ms) and the longest frame's work the page measured itself,
until the day's board is on screen; then opens the same board again (made already) for comparison.

usage: web_daily.py SITE_DIR [--throttle N] [--rounds N] [--2d] [DATE ...]
SITE_DIR is a built page (`make web` writes build/web). The default dates are two Sundays (the
week's biggest board): 2025-03-30 from the golden test, and 2026-08-02, the slowest of two years.
--2d turns WebGL off, so the page paints with our rasteriser (without a GPU, headless Chromium
composites a WebGL canvas in software, and that work lands in the page's tasks).
"""
import argparse
import json
import os
import statistics
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import serve  # noqa: E402
import web_play  # noqa: E402

# The longest task the browser reports (it reports those over 50 ms), from the tap on.
LONG_TASKS = """
window.__longest = 0;
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) window.__longest = Math.max(window.__longest, e.duration);
}).observe({type: 'longtask'});
"""


def tap_and_measure(browser, x, y, throttle, settle):
    """Taps (x, y) in CSS pixels under throttling and leaves the page alone for `settle` seconds (a
    script's dump is a long task of its own when throttled); the longest task and frame since."""
    browser.cdp("Emulation.setCPUThrottlingRate", rate=throttle)
    try:
        time.sleep(0.5)
        browser.driver.execute_script("window.__longest = 0; window.tanglewire.frameTimes.length = 0;")
        point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        browser.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.05)
        browser.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(settle)
        frames = browser.driver.execute_script("return window.tanglewire.frameTimes.map(f => f.ms);")
        longest = browser.driver.execute_script("return window.__longest;")
    finally:
        browser.cdp("Emulation.setCPUThrottlingRate", rate=1)
    return longest, max(frames)


def open_daily(browser, date, throttle, settle=6):
    """The first open makes the day's board; the second (back home and Daily again) finds it made,
    so it shows what starting that board costs without making it."""
    browser.open(f"fresh=1&date={date}")
    browser.driver.execute_script(LONG_TASKS)
    browser.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
    rect = [line for line in browser.run_script("rect daily_button\n") if line.startswith("{")]
    pill = json.loads(rect[-1])
    ratio = web_play.PHONE_CSS[2]
    x, y = (pill["x"] + pill["w"] / 2) / ratio, (pill["y"] + pill["h"] / 2) / ratio
    figures = {}
    for name in ("first", "again"):
        figures[name + "_task"], figures[name + "_frame"] = tap_and_measure(browser, x, y, throttle, settle)
        state = browser.dump()
        if state["screen"] != "game" or not state["board"] or state["board"]["level_id"] != "daily_" + date:
            web_play.fail(f"the daily board of {date} is not on screen {settle} s after the tap")
        browser.run_script("key back\nwait 1\n")
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--throttle", type=float, default=4)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--2d", dest="flat", action="store_true", help="turn WebGL off")
    parser.add_argument("dates", nargs="*", default=["2025-03-30", "2026-08-02"])
    args = parser.parse_args()
    server = serve.make_server(os.path.abspath(args.site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="web-daily-")
    flags = ("--disable-webgl", "--disable-webgl2") if args.flat else ()
    browser = web_play.Browser(work, f"http://127.0.0.1:{server.server_address[1]}/", flags)
    try:
        browser.emulate(*web_play.PHONE_CSS)
        for date in args.dates:
            runs = [open_daily(browser, date, args.throttle) for _ in range(args.rounds)]
            for key in ("first_task", "first_frame", "again_task", "again_frame"):
                values = [r[key] for r in runs]
                print(f"{date} x{args.throttle:g} {key}: max {max(values):.0f} ms, median "
                      f"{statistics.median(values):.0f} ms of {len(values)}")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
