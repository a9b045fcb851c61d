#!/usr/bin/env python3
"""Opens the daily puzzle in a built page under CPU throttling, as a player does (a real tap on the
Daily pill, the page in real time), and reports how long the main thread was held: the longest task
the browser saw and the longest frame the page measured itself, until the day's board is on screen.

usage: web_daily.py SITE_DIR [--throttle N] [--rounds N] [DATE ...]
SITE_DIR is a built page (`make web` writes build/web). The default dates are two Sundays (the
week's biggest board): 2025-03-30 from the golden test, and 2026-08-02, the slowest of two years.
"""
import argparse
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

LONG_TASKS = """
window.__longest = 0;
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) window.__longest = Math.max(window.__longest, e.duration);
}).observe({type: 'longtask'});
"""


def open_daily(browser, date, throttle):
    browser.open(f"fresh=1&date={date}")
    browser.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
    rect = [l for l in browser.run_script("rect daily_button\n") if l.startswith("{")]
    pill = web_play.json.loads(rect[-1])
    ratio = web_play.PHONE_CSS[2]
    x, y = (pill["x"] + pill["w"] / 2) / ratio, (pill["y"] + pill["h"] / 2) / ratio
    browser.driver.execute_script(LONG_TASKS + "window.tanglewire.frameTimes.length = 0;")
    browser.cdp("Emulation.setCPUThrottlingRate", rate=throttle)
    try:
        time.sleep(0.5)  # frames at rest under throttling, for comparison
        rest = browser.driver.execute_script("return window.tanglewire.frameTimes.map(f => f.ms);") or [0]
        browser.driver.execute_script("window.__longest = 0; window.tanglewire.frameTimes.length = 0;")
        point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        browser.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.05)
        browser.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        started = time.time()
        while time.time() - started < 30:
            state = browser.dump()
            if state["screen"] == "game" and state["board"]:
                break
            time.sleep(0.05)
        else:
            web_play.fail(f"the daily board of {date} never showed")
        time.sleep(0.3)
        frames = browser.driver.execute_script("return window.tanglewire.frameTimes.map(f => f.ms);")
        longest = browser.driver.execute_script("return window.__longest;")
        made = [e["text"] for e in state["log"] if e["text"].startswith("[DailyPuzzle] Made")]
    finally:
        browser.cdp("Emulation.setCPUThrottlingRate", rate=1)
    return {"longest_task": longest, "longest_frame": max(frames), "rest_frame": max(rest),
            "seconds": time.time() - started, "made": made[-1] if made else "?"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--throttle", type=float, default=4)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("dates", nargs="*", default=["2025-03-30", "2026-08-02"])
    args = parser.parse_args()
    server = serve.make_server(os.path.abspath(args.site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="web-daily-")
    browser = web_play.Browser(work, f"http://127.0.0.1:{server.server_address[1]}/")
    try:
        browser.emulate(*web_play.PHONE_CSS)
        for date in args.dates:
            runs = [open_daily(browser, date, args.throttle) for _ in range(args.rounds)]
            for key in ("longest_task", "longest_frame", "rest_frame"):
                values = [r[key] for r in runs]
                print(f"{date} x{args.throttle:g} {key}: max {max(values):.0f} ms, median "
                      f"{statistics.median(values):.0f} ms of {len(values)}")
            print(f"{date}: {runs[-1]['made']}")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
