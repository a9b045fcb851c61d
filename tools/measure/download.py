#!/usr/bin/env python3
"""Measures what the page transfers: before its first frame and in all, as headless Chromium's
resource timing reports it, with the files served gzip-compressed (level 6) by tests/web/serve.py.

usage: download.py SITE_DIR [--wait SECONDS] [--mbit N] [--json]
SITE_DIR is a built page (`make web` writes build/web). The page runs with ?offline=0, so the
service worker (which copies every file for offline play once the page has loaded) stays out of
the figures; its copy is listed apart, as the gzip size of every file it lists. After the first
frame the script waits --wait seconds (default 5) for what the page fetches late. With --mbit the
browser's network is throttled to N Mbit/s down (and up) with 40 ms of latency, as a phone's link.
"""
import argparse
import gzip
import json
import os
import re
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import serve  # noqa: E402
import web_download_checks  # noqa: E402
import web_play  # noqa: E402

def service_worker_copy(site):
    """The gzip bytes of every file the service worker lists (it fetches each once more)."""
    path = os.path.join(site, "sw.js")
    if not os.path.exists(path):
        return 0
    with open(path) as f:
        files = re.search(r"const FILES = \[(.*)\];", f.read()).group(1)
    total = 0
    for name in json.loads("[" + files + "]"):
        full = os.path.join(site, name if name != "./" else "index.html")
        with open(full, "rb") as f:
            total += len(gzip.compress(f.read(), 6))
    return total


def measure(site, wait, mbit=None):
    server = serve.make_server(site)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    host, port = server.server_address[:2]
    work = tempfile.mkdtemp(prefix="download-")
    browser = web_play.Browser(work, f"http://{host}:{port}/")
    try:
        browser.emulate(*web_play.PHONE_CSS)
        if mbit:
            browser.cdp("Network.enable")
            rate = mbit * 1e6 / 8  # bytes a second
            browser.cdp("Network.emulateNetworkConditions", offline=False, latency=40, downloadThroughput=rate,
                        uploadThroughput=rate)
        browser.open("offline=0")
        time.sleep(wait)
        first, entries = web_download_checks.requests(browser)
    finally:
        browser.close()
        server.shutdown()
    rows = [{"file": e["file"], "transfer": e["transfer"], "decoded": e["decoded"], "end_ms": round(e["end"]),
             "before_first_frame": e["end"] <= first} for e in entries]
    before = sum(r["transfer"] for r in rows if r["before_first_frame"])
    total = sum(r["transfer"] for r in rows)
    return {"first_frame_ms": round(first), "before_first_frame": before, "total": total,
            "service_worker_copy": service_worker_copy(site), "files": rows}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("site")
    ap.add_argument("--wait", type=float, default=5)
    ap.add_argument("--mbit", type=float)
    ap.add_argument("--json", action="store_true")
    args = ap.parse_args()
    result = measure(os.path.abspath(args.site), args.wait, args.mbit)
    if args.json:
        print(json.dumps(result, indent=1))
        return 0
    for r in result["files"]:
        when = "before" if r["before_first_frame"] else "after "
        print(f"{when} {r['end_ms']:6d} ms  {r['transfer'] / 1e3:9.1f} kB  (file {r['decoded'] / 1e3:8.1f} kB)  {r['file']}")
    print(f"first frame at {result['first_frame_ms']} ms")
    print(f"before the first frame: {result['before_first_frame'] / 1e6:.3f} MB transferred")
    print(f"in all:                 {result['total'] / 1e6:.3f} MB transferred")
    print(f"the service worker's offline copy: {result['service_worker_copy'] / 1e6:.3f} MB more")
    return 0


if __name__ == "__main__":
    sys.exit(main())
