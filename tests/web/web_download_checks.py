"""The page's first download and its late music, in the browser web_play.py opened:

- what the page fetches before its first frame stays within FIRST_FRAME_BUDGET (each file as the
  server sends it, gzip -6), and the music is not part of it: it is fetched after the first frame;
- once a touch has unlocked audio the music sounds, the settings' music switch silences it and
  brings it back.
"""
import gzip
import os
import time

FIRST_FRAME_BUDGET = 2_000_000  # bytes
MUSIC = "/assets/sounds/music.mp3"
MUSIC_URL = MUSIC.lstrip("/")

# Every request of the page with its times (ms since the page's start) and the first drawn frame.
ENTRIES = """
const frames = window.tanglewire.frameTimes.filter((f) => f.drawn);
const nav = performance.getEntriesByType("navigation")[0];
const all = [nav].concat(performance.getEntriesByType("resource"));
return {first: frames.length ? frames[0].at : null, entries: all.map((e) => ({
  name: e.name, transfer: e.transferSize, decoded: e.decodedBodySize, start: e.startTime, end: e.responseEnd}))};
"""


def requests(browser):
    """(first frame ms, [{file, transfer, decoded, start, end}]) with files relative to the page."""
    got = browser.driver.execute_script(ENTRIES)
    rows = []
    for e in got["entries"]:
        name = e["name"]
        if name.startswith(browser.base):
            name = name[len(browser.base):].split("?", 1)[0] or "index.html"
        rows.append(dict(e, file=name))
    return got["first"], rows


def gzip_size(site, name):
    path = os.path.join(site, name)
    if not os.path.isfile(path):
        return 0
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 6))


def waited(predicate, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return False


def run(browser, site, fail):
    browser.open("fresh=1")
    first, rows = requests(browser)
    if first is None:
        fail("no drawn frame in the page's frame log")
    if not waited(lambda: any(r["file"] == MUSIC_URL for r in requests(browser)[1])):
        fail("the page never fetched the music")
    first, rows = requests(browser)
    early = [r for r in rows if r["end"] <= first]
    before = sum(gzip_size(site, r["file"]) for r in early)
    music = next(r for r in rows if r["file"] == MUSIC_URL)
    if music["start"] < first:
        fail(f"the music was fetched at {music['start']:.0f} ms, before the first frame at {first:.0f} ms")
    if before > FIRST_FRAME_BUDGET:
        fail(f"{before / 1e6:.2f} MB before the first frame (budget {FIRST_FRAME_BUDGET / 1e6:.1f} MB): "
             + ", ".join(r["file"] for r in early))
    print(f"first download: {before / 1e6:.2f} MB (gzip -6) before the first frame; the music after it")

    sounding = lambda: MUSIC in browser.driver.execute_script("return window.tanglewire.audible();")  # noqa: E731
    browser.run_script("wait 3\nclick consent_personalized_button\nwait 1\n")
    browser.touch_path([(5, 5)])  # a tap on nothing lets the page start audio
    if not waited(sounding):
        fail("the music does not sound after a touch")
    browser.run_script("click settings_button\nwait 1\nclick music_toggle\nwait 1\n")
    if not waited(lambda: not sounding()):
        fail("the music switch did not silence the music")
    browser.run_script("click music_toggle\nwait 1\n")
    if not waited(sounding):
        fail("the music switch did not bring the music back")
    print("late music: sounds after a touch, off and on with its switch")
