"""The page's checks of what it draws and of its back key on the home screen, called by web_play.py.

Back on the home screen: the game would quit there, which a page cannot. After the browser's history
back (with no page before this one) and after Escape the game goes on and a tap still plays; with a
page before this one, the history back goes on to it, as the browser's back would.

Pixels: the standard screens, read back from the page's canvas at a fixed display size, equal the
native headless screenshots of the same script. A pixel differs when a channel is off by more than
24/255; a screen passes when at most 0.5 % of its pixels differ and no block of 5 x 5 pixels differs
whole. The block rule is what catches one broken icon, a tenth of a percent of a screen; the two
backends smooth edges each their own way, which makes lines of differing pixels one or two wide,
never a block. Text is left out: the page renders glyphs with its own font rasteriser and measure,
so the boxes of the page's text runs (widened by what the native measure may differ) are masked.

The loupe is held to the same rule: the finger down mid-line on a 15 x 15 board, the page against a
native headless run of the same level.
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import time

SIZE = (720, 1280)
STEP = "0.016666668"
CHANNEL_TOLERANCE = 24
SHARE_TOLERANCE = 0.005
BLOCK = 5
# A text box is masked with this share of its width, and these pixels, to spare on each side.
TEXT_GROW = 0.04
TEXT_SPARE = 3
FIRST_LEVEL = "warm_up/001.txt"
# 15 x 15: cells of 22 points at this size and 320 dpi, so drawing on it shows the loupe.
LOUPE_LEVEL = "full_span/009.txt"
REACH_HOME = "wait 3\nclick consent_personalized_button\nwait 1\ndump\n"

_native_shots = {}


def fail(message):
    print("web test failed: " + message, file=sys.stderr)
    sys.exit(1)


def dump(browser, script="dump\n"):
    lines = browser.run_script(script)
    dumps = [json.loads(line) for line in lines if line.startswith("{")]
    if not dumps:
        fail(f"the page answers {script!r} with {lines}")
    return dumps[-1]


def tap(browser, name):
    """A real touch on the middle of the named button."""
    rect = dump(browser, f"rect {name}\n")
    ratio = browser.driver.execute_script("return window.devicePixelRatio;")
    browser.touch_path([((rect["x"] + rect["w"] / 2) / ratio, (rect["y"] + rect["h"] / 2) / ratio)])


def escape(browser):
    for kind in ("keyDown", "keyUp"):
        browser.cdp("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape", windowsVirtualKeyCode=27)


def wait_ready(browser):
    if not browser.driver.execute_async_script(
            "const done = arguments[0];"
            "const wait = () => window.tanglewire ? window.tanglewire.ready.then(() => done(true)) : setTimeout(wait, 10);"
            "wait(); setTimeout(() => done(false), 60000);"):
        fail("the page drew no first frame within a minute")


def check_back_on_home(browser, css):
    """In a tab that opens on the page, so that first there is no page before it, then one."""
    original = browser.driver.current_window_handle
    tab = browser.cdp("Target.createTarget", url=browser.base + "?fresh=1")["targetId"]
    browser.driver.switch_to.window(tab)
    try:
        browser.cdp("Page.bringToFront")
        browser.emulate(*css)
        wait_ready(browser)
        page = browser.driver.current_url
        dump(browser, REACH_HOME)
        browser.driver.execute_script("history.back();")
        time.sleep(0.8)
        if browser.driver.current_url != page or dump(browser, "wait 0.5\ndump\n")["screen"] != "main":
            fail("the browser's back on the home screen, with no page before, did more than nothing")
        escape(browser)
        time.sleep(0.3)
        if dump(browser, "wait 0.5\ndump\n")["screen"] != "main":
            fail("Escape on the home screen left it")
        tap(browser, "play_button")
        time.sleep(0.3)
        if dump(browser, "wait 1\ndump\n")["screen"] != "bundles":
            fail("after the back key on the home screen, a tap on Play does not play")

        before = browser.base + "manifest.webmanifest"
        browser.driver.get(before)
        browser.open("fresh=1")
        dump(browser, REACH_HOME)
        browser.driver.execute_script("history.back();")
        for _ in range(50):
            if browser.driver.current_url == before:
                break
            time.sleep(0.1)
        else:
            fail("the browser's back on the home screen did not go on to the page before")
    finally:
        browser.driver.close()
        browser.driver.switch_to.window(original)
        browser.cdp("Page.bringToFront")
    print("back on the home screen: the game goes on after Escape and a history back with no page before; "
          "with one, the history back goes on to it")


def screens(source):
    """(name, script) in order; each script goes on from where the one before it left the game."""
    with open(os.path.join(source, "assets", "levels", FIRST_LEVEL)) as f:
        f.readline()
        coords = json.loads(f.read())["line_coords"]
    solve = "".join("draw " + " ".join(f"{c[i]},{c[i + 1]}" for i in range(0, len(c), 2)) + "\nwait 0.1\n"
                    for c in coords)
    return [
        ("home", "wait 3\nclick consent_personalized_button\nwait 1.5\n"),
        ("bundles", "click play_button\nwait 1.5\n"),
        ("level list", "click pack_warm_up\nwait 1.5\n"),  # every level but the first locked
        ("game", "click level_1\nwait 1.5\n"),  # the hint and watch-ad buttons below the board
        ("level complete", solve + "wait 2\n"),
    ]


def loupe_script(source):
    """The finger held down three cells along the first line, the loupe over the board."""
    with open(os.path.join(source, "assets", "levels", LOUPE_LEVEL)) as f:
        f.readline()
        p = json.loads(f.read())["line_coords"][0]
    cells = [(p[i], p[i + 1]) for i in range(0, 8, 2)]
    return ("wait 1\npress-cell %d %d\n" % cells[0] + "".join("move-cell %d %d\n" % c for c in cells[1:]) +
            "wait 0.5\n")


def native_loupe_screenshot(native, source, work):
    key = (native, work, "loupe")
    if key not in _native_shots:
        folder = tempfile.mkdtemp(prefix="native-loupe-", dir=work)
        png = os.path.join(folder, "loupe.png")
        run = subprocess.run([native, "--headless", "--quiet", "--seed", "5", "--dt", STEP, "--data-dir", folder,
                              "--display", f"{SIZE[0]}x{SIZE[1]}", "--level",
                              os.path.join(source, "assets", "levels", LOUPE_LEVEL), "--script", "-"],
                             input=loupe_script(source) + f"screenshot {png}\n", capture_output=True, text=True,
                             timeout=120, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        if run.returncode != 0:
            fail(f"the native loupe screenshot failed ({run.returncode}): {run.stderr[-2000:]}")
        with open(png, "rb") as f:
            _native_shots[key] = f.read()
    return _native_shots[key]


def native_screenshots(native, source, work):
    """One native headless run of every screen's script, a screenshot after each: name -> PNG bytes."""
    if (native, work) in _native_shots:
        return _native_shots[(native, work)]
    folder = tempfile.mkdtemp(prefix="native-pixels-", dir=work)
    steps = screens(source)
    script = "".join(text + f"screenshot {folder}/{i}.png\n" for i, (_, text) in enumerate(steps))
    run = subprocess.run([native, "--headless", "--quiet", "--seed", "5", "--dt", STEP, "--data-dir", folder,
                          "--display", f"{SIZE[0]}x{SIZE[1]}", "--script", "-"],
                         input=script, capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    if run.returncode != 0:
        fail(f"the native screenshots failed ({run.returncode}): {run.stderr[-2000:]}")
    shots = {}
    for i, (name, _) in enumerate(steps):
        with open(os.path.join(folder, f"{i}.png"), "rb") as f:
            shots[name] = f.read()
    _native_shots[(native, work)] = shots
    return shots


# Runs one screen's script and reads the canvas back before the page draws another frame; counts the
# pixels outside the text boxes that differ from the native screenshot, and the blocks that differ
# whole (by their top left pixel). A failing screen also comes back with the differing pixels marked.
COMPARE = """
const [script, nativePng, tolerance, grow, spare, block, share] = arguments;
const done = arguments[arguments.length - 1];
const game = document.getElementById('game');
function pixels(source, w, h) {
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    g.drawImage(source, 0, 0);
    return [c, g, g.getImageData(0, 0, w, h)];
}
window.tanglewire.runScript(script).then(async (lines) => {
    const w = game.width, h = game.height;
    const [pageCanvas, pageGraphics, page] = pixels(game, w, h);
    const boxes = window.tanglewire.textBoxes();
    const image = new Image();
    image.src = 'data:image/png;base64,' + nativePng;
    await image.decode();
    if (image.width !== w || image.height !== h)
        return done({error: `the canvas is ${w}x${h}, the native screenshot ${image.width}x${image.height}`});
    const [, , native] = pixels(image, w, h);
    const masked = new Uint8Array(w * h);
    for (const [x, y, bw, bh] of boxes) {
        const dx = bw * grow + spare, x0 = Math.max(0, Math.floor(x - dx)), x1 = Math.min(w, Math.ceil(x + bw + dx));
        for (let r = Math.max(0, Math.floor(y - spare)); r < Math.min(h, Math.ceil(y + bh + spare)); ++r)
            masked.fill(1, r * w + x0, r * w + Math.max(x0, x1));
    }
    const a = page.data, b = native.data, differs = new Uint8Array(w * h);
    let off = 0, compared = 0;
    for (let p = 0, i = 0; p < w * h; ++p, i += 4) {
        if (masked[p]) continue;
        ++compared;
        if (Math.abs(a[i] - b[i]) > tolerance || Math.abs(a[i + 1] - b[i + 1]) > tolerance ||
            Math.abs(a[i + 2] - b[i + 2]) > tolerance) {
            ++off;
            differs[p] = 1;
        }
    }
    const sums = new Int32Array((w + 1) * (h + 1));  // differing pixels above and left of each corner
    for (let y = 0; y < h; ++y)
        for (let x = 0, row = 0; x < w; ++x) {
            row += differs[y * w + x];
            sums[(y + 1) * (w + 1) + x + 1] = sums[y * (w + 1) + x + 1] + row;
        }
    let blocks = 0, firstBlock = null;
    for (let y = 0; y + block <= h; ++y)
        for (let x = 0; x + block <= w; ++x) {
            const s = sums[(y + block) * (w + 1) + x + block] - sums[y * (w + 1) + x + block] -
                      sums[(y + block) * (w + 1) + x] + sums[y * (w + 1) + x];
            if (s === block * block) {
                ++blocks;
                firstBlock = firstBlock || [x, y];
            }
        }
    let marked = null;
    if (blocks > 0 || off > share * compared) {
        for (let p = 0, i = 0; p < w * h; ++p, i += 4) {
            if (masked[p]) a[i + 3] = 80;
            if (differs[p]) { a[i] = 255; a[i + 1] = 0; a[i + 2] = 255; a[i + 3] = 255; }
        }
        pageGraphics.putImageData(page, 0, 0);
        marked = pageCanvas.toDataURL('image/png');
    }
    done({off: off, compared: compared, blocks: blocks, firstBlock: firstBlock, lines: lines, marked: marked});
});
"""


def compare(browser, renderer, work, name, script, native_png):
    """Runs `script` on the open page and holds its canvas to `native_png`; the figure for the report."""
    result = browser.driver.execute_async_script(COMPARE, script, base64.b64encode(native_png).decode(),
                                                  CHANNEL_TOLERANCE, TEXT_GROW, TEXT_SPARE, BLOCK, SHARE_TOLERANCE)
    if "error" in result:
        fail(f"{renderer} {name}: {result['error']}")
    errors = [line for line in result["lines"] if line.startswith("script error:")]
    if errors:
        fail(f"{renderer} {name}: {errors}")
    share = result["off"] / result["compared"]
    if result["marked"]:
        marked = os.path.join(work, f"pixels-{renderer}-{name.replace(' ', '-')}")
        with open(marked + "-page.png", "wb") as f:
            f.write(base64.b64decode(result["marked"].split(",", 1)[1]))
        with open(marked + "-native.png", "wb") as f:
            f.write(native_png)
        fail(f"{renderer} draws {name} unlike the native build: {100 * share:.2f} % of the pixels differ by "
             f"more than {CHANNEL_TOLERANCE}/255, and {result['blocks']} blocks of {BLOCK} x {BLOCK} differ "
             f"whole (the first at {result['firstBlock']}, from the top left); the page's picture with "
             f"them marked is {marked}-page.png, the native one {marked}-native.png")
    return f"{name} {100 * share:.2f} % ({result['blocks']} blocks)"


def check_pixels(browser, source, work, native):
    renderer = browser.driver.execute_script("return window.tanglewire.renderer;")
    shots = native_screenshots(native, source, work)
    browser.open(f"fresh=1&seed=5&fixed_dt={STEP}&display={SIZE[0]}x{SIZE[1]}&dpi=320")
    figures = [compare(browser, renderer, work, name, script, shots[name]) for name, script in screens(source)]
    # The loupe, mid-line on a board of small cells (the page's own copy of the level file).
    browser.open(f"fresh=1&seed=5&fixed_dt={STEP}&display={SIZE[0]}x{SIZE[1]}&dpi=320"
                 f"&level=/test-levels/{LOUPE_LEVEL}")
    figures.append(compare(browser, renderer, work, "loupe", loupe_script(source),
                           native_loupe_screenshot(native, source, work)))
    print(f"pixels ({renderer}, {SIZE[0]}x{SIZE[1]}, text masked), differing from the native screenshots: "
          + ", ".join(figures))


def check_page(browser, source, work, native, css):
    """The checks of the WebGL page; check_pixels alone holds the 2D canvas to the same pictures."""
    check_back_on_home(browser, css)
    check_pixels(browser, source, work, native)
