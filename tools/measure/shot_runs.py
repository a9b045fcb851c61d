"""What the shot scripts share: the four shapes and one headless run from a prepared save."""

import json
import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy")

# 720 x 1280, 1080 x 1920, 1920 x 1080 and the page's phone (360 x 640 CSS pixels at ratio 3).
SHAPES = [("720x1280", ["--display", "720x1280"]), ("1080x1920", ["--display", "1080x1920"]),
          ("1920x1080", ["--display", "1920x1080"]), ("web_phone", ["--display", "1080x1920", "--dpi", "480"])]


def take(game, folder, save, args, script, png):
    """Runs the game headless from a fresh data folder holding `save`; returns True when it wrote png."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, "save.json"), "w") as f:
        json.dump(save, f)
    run = [game, "--headless", "--quiet", *args, "--data-dir", folder, "--script", "-", "--screenshot", png]
    r = subprocess.run(run, input=script, capture_output=True, text=True, env=ENV)
    print(f"{png}: {'ok' if r.returncode == 0 else 'FAILED ' + r.stderr.strip()}")
    return r.returncode == 0
