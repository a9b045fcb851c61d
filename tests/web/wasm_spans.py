#!/usr/bin/env python3
"""Builds WasmSpansCheck.cpp with emscripten's SIMD and runs it under node; 77 (skip) without them.

usage: wasm_spans.py SOURCE_DIR WORK_DIR
"""
import os
import shutil
import subprocess
import sys


def main():
    source, work = sys.argv[1], sys.argv[2]
    emcc, node = shutil.which("em++"), shutil.which("node")
    if not emcc or not node:
        print("skipped: em++ or node is missing")
        return 77
    os.makedirs(work, exist_ok=True)
    out = os.path.join(work, "wasm_spans.js")
    src = os.path.join(source, "src")
    build = [emcc, "-std=c++20", "-O2", "-msimd128", "-sENVIRONMENT=node",
             # One file: this toolchain would fetch a separate .wasm with node's fetch, which wants a URL.
             "-sSINGLE_FILE=1", "-I", src,
             os.path.join(source, "tests/web/WasmSpansCheck.cpp"),
             os.path.join(src, "host/render/RasterSpans.cpp"),
             os.path.join(src, "host/render/RasterSpansWasm.cpp"),
             os.path.join(src, "host/render/RasterSpansX86.cpp"), "-o", out]
    # Debian's emscripten finds its node modules (acorn) only there.
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(build, check=True, env=env)
    return subprocess.run([node, out]).returncode


if __name__ == "__main__":
    sys.exit(main())
