"""The page's save in the browser's storage, checked in the same headless Chromium as web_play.py
(which calls run): damaged stored saves start the game from defaults, the stored copy follows each
write of the game at once, full storage is told once and retried, a second tab takes the save over,
and a bad query parameter shows its error and rejects window.tanglewire.ready."""
import json
import sys
import time

KEY = "tanglewire:/save"
CONSENT = "wait 3\nclick consent_personalized_button\nwait 1\n"
TO_FIRST_LEVEL = "click play_button\nwait 1\nclick pack_warm_up\nwait 1\nclick level_1\nwait 1\n"
DEEP = "[" * 3000 + "]" * 3000  # 6 KB
STORAGE_FULL = "Progress cannot be saved on this device right now. The game keeps trying."
TAKEN_OVER = "Tanglewire is open in another tab, which keeps your progress now. Reload this page to play here."
SMALL_PHONE = (360, 640, 1)  # a canvas a ninth of web_play's, so scripted frames draw quickly


def fail(message):
    sys.exit("web test failed: " + message)


def put_item(browser, value):
    """Sets the stored item from a page of the same site where the game is not running, so no tab
    writes over it before the next open."""
    browser.driver.get(browser.base + "manifest.webmanifest")
    browser.driver.execute_script("localStorage.setItem(arguments[0], arguments[1]);", KEY, value)


def item(browser):
    return json.loads(browser.driver.execute_script("return localStorage.getItem(arguments[0]) || '{}';", KEY))


def asides(folder):
    return {name: text for name, text in folder.items() if name.startswith("save.json.bad-")}


def game_record(folder, key):
    return json.loads(folder.get("save.json", "{}")).get(key, {})


def play_first_level(source, lines=None):
    """From the home screen: opens the first level and draws its first `lines` lines (all by default)."""
    from web_play import FIRST_LEVEL, level_paths  # imported late: web_play imports this module
    _, _, paths = level_paths(source, FIRST_LEVEL)
    return TO_FIRST_LEVEL + "".join("draw " + " ".join(f"{r},{c}" for r, c in p) + "\nwait 0.3\n"
                                    for p in paths[:lines]) + "wait 1\n"


def damaged_saves_and_every_write(browser, source):
    """A stored value the page cannot use (JSON null, an item nested 3,000 deep, a save file nested
    3,000 deep) starts the game from defaults and is kept aside, only the newest such copy stays, and
    storage follows the game's writes at once: a level completed inside a script (nothing pauses, the
    page is never hidden) is in storage when the script returns, and survives a reload."""
    cases = {
        "null": ("null", "null"),
        "item nested deep": (DEEP, DEEP),
        "save file nested deep": (json.dumps({"save.json": DEEP, "save.json.bad-20200101-000000": "older"}), DEEP),
        "record nested deep": (json.dumps({"save.json": '{"game":{"star_amount":7},"deep":' + DEEP + "}"}),
                               '{"game":{"star_amount":7},"deep":' + DEEP + "}"),
    }
    for name, (stored, kept_aside) in cases.items():
        put_item(browser, stored)
        browser.open("")
        if browser.dump("frames 1\ndump\n")["progress"]["stars"] != 0:
            fail(f"{name}: the game did not start from defaults")
        aside = asides(item(browser))
        if list(aside.values()) != [kept_aside]:
            fail(f"{name}: storage does not hold just the newest copy kept aside at once: "
                 + json.dumps({k: v[:40] for k, v in aside.items()}))
    browser.run_script(CONSENT + play_first_level(source))
    if game_record(item(browser), "game").get("star_amount") != 1:
        fail("the completed level is not in storage when the script that played it returns: "
             + json.dumps(game_record(item(browser), "game")))
    browser.open("")
    if browser.dump("frames 1\ndump\n")["progress"]["stars"] != 1:
        fail("the completed level did not survive a reload")
    print("storage: null and deeply nested saves start from defaults, one kept aside; each write is stored at once")


def storage_full(browser):
    """Storage that refuses the save: told once, and the save lands once storage accepts again."""
    browser.open("fresh=1")
    driver = browser.driver
    driver.execute_script("""
        const notice = document.getElementById('notice');
        window.noticesShown = 0;
        new MutationObserver(() => { if (!notice.hidden) ++window.noticesShown; })
            .observe(notice, {attributes: true, attributeFilter: ['hidden']});
        window.acceptingSetItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };""")
    browser.run_script(CONSENT + "pause\nresume\nwait 0.5\npause\nresume\n")
    shown, hidden, text = driver.execute_script(
        "const n = document.getElementById('notice'); return [window.noticesShown, n.hidden, n.textContent];")
    if (shown, hidden, text) != (1, False, STORAGE_FULL):
        fail(f"full storage was told {shown} time(s), hidden {hidden}, as {text!r}")
    if game_record(item(browser), "mobile_ads_manager"):
        fail("storage took a write it refused")
    driver.execute_script("Storage.prototype.setItem = window.acceptingSetItem;")
    deadline = time.time() + 5
    while game_record(item(browser), "mobile_ads_manager").get("consent_status") != 1:
        if time.time() > deadline:
            fail("the save did not land once storage accepted again")
        time.sleep(0.1)
    if not driver.execute_script("return document.getElementById('notice').hidden;"):
        fail("the notice stays up after the save landed")
    print("storage: full storage is told once, and the save lands when it accepts again")


def owner_name(browser):
    return browser.driver.execute_script("return localStorage.getItem(arguments[0]);", KEY + ":owner")


def wait_until(condition, seconds):
    deadline = time.time() + seconds
    while not condition():
        if time.time() > deadline:
            return False
        time.sleep(0.1)
    return True


def shows_taken_over(browser):
    return browser.driver.execute_script(
        "const s = document.getElementById('status'); return getComputedStyle(s).display !== 'none' && s.textContent;")


def two_tabs(browser, source):
    """A tab that opens takes the save over: the one before hands over what it has and never writes
    again, and reloading it takes the save back with the other tab's progress. A tab that cannot
    answer (frozen in the background) has the save taken, and when it wakes it stops too."""
    driver = browser.driver
    browser.open("fresh=1")
    browser.run_script(CONSENT + "pause\nresume\n")
    first = driver.current_window_handle
    driver.switch_to.new_window("tab")
    second = driver.current_window_handle
    browser.emulate(*SMALL_PHONE)
    try:
        browser.open("")
        if "consent" in browser.dump("frames 1\ndump\n")["popups"]:
            fail("the second tab did not get the first tab's save")
        browser.run_script(play_first_level(source) + "pause\nresume\n")
        handed = item(browser)
        if game_record(handed, "game").get("star_amount") != 1:
            fail("the second tab's star is not in storage")
        driver.switch_to.window(first)
        shown = shows_taken_over(browser)
        if shown != TAKEN_OVER:
            fail(f"the first tab does not say the save is open elsewhere: {shown!r}")
        # The first tab's game goes on writing its own file, now with a board the other tab has not.
        browser.run_script(play_first_level(source, 1) + "pause\nresume\n")
        driver.execute_script("Module.twPage.persist();")
        if item(browser) != handed:
            fail("the first tab wrote over the save it handed over")
        browser.open("")
        if browser.dump("frames 1\ndump\n")["progress"]["stars"] != 1:
            fail("reloading the first tab did not take the save back with the second tab's star")
        driver.switch_to.window(second)
        if shows_taken_over(browser) != TAKEN_OVER:
            fail("the second tab did not stop when the first took the save back")

        # Frozen in the background, the first tab cannot answer; the save is taken from it.
        driver.switch_to.window(first)
        signed = owner_name(browser)
        browser.cdp("Page.setWebLifecycleState", state="frozen")
        driver.switch_to.window(second)
        browser.open("")
        # The frozen tab never answers, so the new one takes the lock only after its wait runs out.
        if not wait_until(lambda: owner_name(browser) not in (None, signed), 10):
            fail("the new tab never took the save from a frozen one")
        browser.run_script("pause\nresume\n")
        taken = game_record(item(browser), "game")
        driver.switch_to.window(first)
        browser.cdp("Page.setWebLifecycleState", state="active")
        browser.run_script(play_first_level(source, 1) + "pause\nresume\n")
        driver.execute_script("Module.twPage.persist();")
        if game_record(item(browser), "game") != taken:
            fail("a tab that woke after its save was taken wrote over it")
        # Whether the woken tab also says so at once depends on when the browser tells it the lock
        # was taken; what matters here is that it never wrote.
    finally:
        driver.switch_to.window(second)
        driver.close()
        driver.switch_to.window(first)
    print("storage: a second tab takes the save over; the first stops saving and says so")


def settle(browser, query):
    """How window.tanglewire.ready settles: ("resolved", None) or ("rejected", message)."""
    browser.driver.get(browser.base + "?" + query)
    return browser.driver.execute_async_script(
        "const done = arguments[0];"
        "const wait = () => window.tanglewire ? window.tanglewire.ready.then(() => done(['resolved', null]),"
        "                                                                  (e) => done(['rejected', e.message]))"
        "                                     : setTimeout(wait, 10);"
        "wait(); setTimeout(() => done(['unsettled', null]), 20000);")


def bad_parameters(browser):
    """A bad query value shows the desktop binary's error on the page, rejects ready with it, and
    leaves the stored save alone (even with fresh=1)."""
    kept = json.dumps({"save.json": '{"game":{"star_amount":3}}'})
    put_item(browser, kept)
    for query, option in (("display=99999x99999", "--display"), ("display=0x0", "--display"), ("dpi=0", "--dpi"),
                          ("date=9999-99-99", "--date"), ("seed=-1", "--seed")):
        message = f"tanglewire: bad value for {option}: '{query.split('=', 1)[1]}'"
        settled = settle(browser, "fresh=1&" + query)
        shown = browser.driver.execute_script("return document.getElementById('status').textContent;")
        if settled != ["rejected", message] or shown != message:
            fail(f"{query}: ready {settled}, the page shows {shown!r}; expected {message!r}")
    if browser.driver.execute_script("return localStorage.getItem(arguments[0]);", KEY) != kept:
        fail("a page with a bad parameter changed the stored save")
    print("storage: each bad parameter shows its error and rejects ready; the save stays")


def run(browser, source):
    from web_play import PHONE_CSS
    started = time.time()
    browser.emulate(*SMALL_PHONE)
    damaged_saves_and_every_write(browser, source)
    storage_full(browser)
    two_tabs(browser, source)
    bad_parameters(browser)
    browser.emulate(*PHONE_CSS)
    print(f"storage checks: {time.time() - started:.1f} s")
