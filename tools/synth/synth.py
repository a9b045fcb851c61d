#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ as MP3 files (encoded by lame).

Everything is made from sine partials, plucked strings and a small reverb,
with a fixed random seed, so every run writes the same bytes. Effects are
mono; the music is a stereo loop whose last sample runs straight into the
first. Each sound is made as 16-bit PCM, encoded by lame, and decoded again to
check what a player hears: the length to the sample, the levels and the seam.
Prints the duration and levels of each file it writes.

Usage: python3 tools/synth/synth.py [--out DIR]
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SR = 44100
TAU = 2 * math.pi
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))


def hz(note):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((note - 69) / 12)


def zeros(seconds):
    return [0.0] * int(round(seconds * SR))


def mix_into(dst, src, start, gain=1.0):
    """Adds src into dst from sample start on, clipped to dst's length."""
    end = min(len(dst), start + len(src))
    for i in range(max(0, start), end):
        dst[i] += gain * src[i - start]


def fade(x, fade_in, fade_out):
    """Raised-cosine ramps (in seconds) at both ends, so nothing starts or
    stops on a step."""
    n_in = max(1, int(fade_in * SR))
    n_out = max(1, int(fade_out * SR))
    for i in range(min(n_in, len(x))):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(min(n_out, len(x))):
        x[len(x) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return x


def one_pole_lowpass(x, cutoff):
    a = math.exp(-TAU * cutoff / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = (1 - a) * v + a * y
        out[i] = y
    return out


def envelope(n, attack, decay):
    """Smooth attack (seconds), then exponential decay with time constant
    decay (seconds)."""
    na = max(1, int(attack * SR))
    k = math.exp(-1.0 / (decay * SR))
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        if i < na:
            out[i] = 0.5 - 0.5 * math.cos(math.pi * i / na)
        else:
            g *= k
            out[i] = g
    return out


def partials(freq, seconds, parts, attack=0.004, vibrato=0.0, vib_rate=5.0):
    """Sum of sine partials; parts holds (ratio, amplitude, decay seconds)."""
    n = int(seconds * SR)
    out = [0.0] * n
    na = max(1, int(attack * SR))
    for ratio, amp, decay in parts:
        f = freq * ratio
        if f >= SR / 2:
            continue
        k = math.exp(-1.0 / (decay * SR))
        g = amp
        phase = 0.0
        step = TAU * f / SR
        for i in range(n):
            if vibrato:
                phase += step * (1 + vibrato * math.sin(TAU * vib_rate * i / SR))
            else:
                phase += step
            out[i] += g * math.sin(phase)
            g *= k
    for i in range(min(na, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / na)
    return out


def string_pluck(freq, seconds, rng, damping=0.996, brightness=0.5):
    """A plucked string: a noise burst circulating in a delay line with a
    gentle low-pass in the loop."""
    n = int(seconds * SR)
    period = SR / freq
    length = int(period)
    frac = period - length
    # soften the excitation so the attack is a pluck, not a click
    noise = [rng.uniform(-1, 1) for _ in range(length + 1)]
    smooth = one_pole_lowpass(noise + noise, 1000 + 6000 * brightness)[length + 1:]
    buf = smooth[:length + 1]
    # no offset in the burst, so the string carries none
    mean = sum(buf) / len(buf)
    buf = [v - mean for v in buf]
    out = [0.0] * n
    idx = 0
    size = len(buf)
    prev = 0.0
    for i in range(n):
        a = buf[idx]
        b = buf[(idx + 1) % size]
        v = a + frac * (b - a)
        out[i] = v
        nv = damping * 0.5 * (v + prev)
        prev = v
        buf[idx] = nv
        idx = (idx + 1) % size
    return out


class Reverb:
    """A small Schroeder reverb: parallel feedback combs, then all-passes."""

    def __init__(self, combs=(1557, 1617, 1491, 1422), allpasses=(225, 556),
                 feedback=0.78, damp=0.3):
        self.combs = combs
        self.allpasses = allpasses
        self.feedback = feedback
        self.damp = damp

    def process(self, x):
        n = len(x)
        wet = [0.0] * n
        for d in self.combs:
            buf = [0.0] * d
            idx = 0
            store = 0.0
            fb, damp = self.feedback, self.damp
            for i in range(n):
                out = buf[idx]
                store = out * (1 - damp) + store * damp
                buf[idx] = x[i] + store * fb
                idx += 1
                if idx == d:
                    idx = 0
                wet[i] += out
        scale = 1.0 / len(self.combs)
        wet = [v * scale for v in wet]
        for d in self.allpasses:
            buf = [0.0] * d
            idx = 0
            out = [0.0] * n
            for i in range(n):
                b = buf[idx]
                v = wet[i]
                out[i] = b - 0.5 * v
                buf[idx] = v + 0.5 * b
                idx += 1
                if idx == d:
                    idx = 0
            wet = out
        return wet


def with_reverb(dry, mix, reverb=None, tail=0.0):
    x = dry + zeros(tail)
    wet = (reverb or Reverb()).process(x)
    return [d + mix * w for d, w in zip(x, wet)]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalise(channels, peak_db):
    p = max(peak(c) for c in channels)
    if p == 0:
        return channels
    g = 10 ** (peak_db / 20) / p
    return [[v * g for v in c] for c in channels]


def write_wav(path, channels):
    n = len(channels[0])
    frames = bytearray()
    pack = struct.Struct("<h").pack
    for i in range(n):
        for c in channels:
            v = int(round(c[i] * 32767))
            frames += pack(max(-32768, min(32767, v)))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


# --- the sounds -------------------------------------------------------------

def tile_placed(rng):
    # a short, soft string pluck on A5 with a quiet octave-down body
    s = string_pluck(hz(81), 0.11, rng, damping=0.985, brightness=0.25)
    body = partials(hz(69), 0.11, [(1, 0.35, 0.03), (2, 0.1, 0.015)], attack=0.006)
    x = [a + b for a, b in zip(s, body)]
    x = one_pole_lowpass(x, 3500)
    env = envelope(len(x), 0.004, 0.035)
    x = [v * e for v, e in zip(x, env)]
    return [fade(x, 0.003, 0.02)]


def bell_tone(freq, seconds, amp=1.0):
    # a soft glockenspiel-like voice: a bright fundamental and a few
    # slightly stretched partials that die away first
    return partials(freq, seconds, [(1, amp, 0.35), (2.0, 0.3 * amp, 0.18),
                                    (3.01, 0.12 * amp, 0.1), (4.2, 0.05 * amp, 0.06)],
                    attack=0.005)


def level_completed(rng):
    # C major rising: C5 E5 G5 C6, with E6 ringing on top
    notes = [72, 76, 79, 84, 88]
    x = zeros(0.85)
    for k, note in enumerate(notes):
        start = int(k * 0.09 * SR)
        last = k == len(notes) - 1
        mix_into(x, bell_tone(hz(note), 0.85 - k * 0.09, 0.9 if last else 0.75), start)
        # a low octave under the first and last note for warmth
        if k in (0, len(notes) - 1):
            mix_into(x, partials(hz(note - 24), 0.6, [(1, 0.3, 0.25), (2, 0.1, 0.12)], attack=0.01), start)
    x = with_reverb(x, 0.35, Reverb(feedback=0.72, damp=0.35), tail=0.25)
    return [fade(x, 0.002, 0.25)]


def gift_awarded(rng):
    # quick high bell notes on a pentatonic scale with a little shimmer
    scale = [84, 86, 88, 91, 93, 96, 98, 100]
    x = zeros(0.8)
    t = 0.0
    k = 0
    while t < 0.45:
        note = scale[min(len(scale) - 1, k + rng.choice([0, 0, 1]))]
        tone = partials(hz(note), 0.8 - t, [(1, 0.6, 0.2), (2.76, 0.2, 0.08), (5.4, 0.08, 0.04)],
                        attack=0.003, vibrato=0.002, vib_rate=7.0)
        mix_into(x, tone, int(t * SR), 0.8 + 0.2 * rng.random())
        t += rng.uniform(0.045, 0.07)
        k += 1
    x = with_reverb(x, 0.45, Reverb(combs=(1116, 1188, 1277, 1356), feedback=0.7, damp=0.2))
    return [fade(x, 0.002, 0.2)]


def button_click(rng):
    # a tiny pop: a sine that drops from 1.6 kHz to 700 Hz in a few ms
    n = int(0.05 * SR)
    x = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = 700 + 900 * math.exp(-t / 0.004)
        phase += TAU * f / SR
        x[i] = math.sin(phase) * math.exp(-t / 0.009)
    x = one_pole_lowpass(x, 5000)
    return [fade(x, 0.0015, 0.015)]


def pair_joined(rng):
    # two quick rising bell notes, G5 then D6, a small "done" for one pair
    x = zeros(0.32)
    mix_into(x, bell_tone(hz(79), 0.32, 0.7), 0)
    mix_into(x, bell_tone(hz(86), 0.26, 0.9), int(0.06 * SR))
    x = one_pole_lowpass(x, 6000)
    return [fade(x, 0.002, 0.08)]


def line_broken(rng):
    # a soft, low falling pluck: heard when a joined line is cut, so it stays in the background
    s = string_pluck(hz(62), 0.16, rng, damping=0.98, brightness=0.1)
    x = one_pole_lowpass(s, 1800)
    env = envelope(len(x), 0.006, 0.05)
    x = [v * e for v, e in zip(x, env)]
    return [fade(x, 0.004, 0.04)]


def music(rng):
    """A calm loop: four slow pad chords under a sparse plucked arpeggio.

    Notes start inside the loop and ring past its end; that overhang is
    added back onto the start, which makes the dry signal truly periodic.
    The reverb then runs over two periods and the second one is kept, so
    the loop's end joins its start without a seam.
    """
    bpm = 100
    beat = 60 / bpm
    bar = 8 * beat  # one chord per 8 beats
    chords = [  # Cmaj7, Am7, Fmaj7, G6/sus voicings (MIDI notes)
        [48, 55, 59, 64, 67],
        [45, 52, 55, 60, 64],
        [41, 48, 52, 57, 64],
        [43, 50, 55, 62, 64],
    ]
    loop = int(round(len(chords) * bar * SR))
    tail = int(4.0 * SR)
    left = [0.0] * (loop + tail)
    right = [0.0] * (loop + tail)

    # pad: a wavetable of a few soft harmonics, two detuned voices per note
    table_size = 4096
    table = [math.sin(TAU * i / table_size) + 0.25 * math.sin(2 * TAU * i / table_size)
             + 0.08 * math.sin(3 * TAU * i / table_size) for i in range(table_size)]
    attack, release = 1.6, 2.2
    for ci, chord in enumerate(chords):
        start = int(ci * bar * SR)
        held = int(bar * SR)
        n = held + int(release * SR)
        env = [0.0] * n
        na = int(attack * SR)
        nr = int(release * SR)
        for i in range(n):
            if i < na:
                e = 0.5 - 0.5 * math.cos(math.pi * i / na)
            elif i < held:
                e = 1.0
            else:
                e = 0.5 + 0.5 * math.cos(math.pi * (i - held) / nr)
            env[i] = e
        for vi, note in enumerate(chord):
            amp = 0.16 if vi == 0 else 0.11
            pan = 0.5 + 0.3 * ((vi % 2) * 2 - 1) * (vi / len(chord))
            for detune in (-0.0025, 0.0025):
                f = hz(note) * (1 + detune)
                step = f * table_size / SR
                phase = rng.random() * table_size
                gl = amp * math.sqrt(1 - pan) * (1.1 if detune < 0 else 0.9)
                gr = amp * math.sqrt(pan) * (0.9 if detune < 0 else 1.1)
                for i in range(n):
                    v = table[int(phase) % table_size] * env[i]
                    phase += step
                    left[start + i] += gl * v
                    right[start + i] += gr * v
    left = one_pole_lowpass(left, 1800)
    right = one_pole_lowpass(right, 1800)

    # arpeggio: chord tones an octave up, quarter notes with a few rests
    pattern = [0, 2, 3, 4, None, 3, 2, None]
    for ci, chord in enumerate(chords):
        tones = [note + 12 for note in chord]
        for b, p in enumerate(pattern):
            if p is None or (ci == 3 and b == 7):
                continue
            note = tones[p]
            if ci % 2 == 1 and b == 3:
                note = tones[1] + 12
            start = int((ci * bar + b * beat) * SR)
            s = string_pluck(hz(note), 2.0, rng, damping=0.9985, brightness=0.2)
            env = envelope(len(s), 0.006, 0.7)
            # a string's loudness depends on its noise burst; even them out
            g = 0.4 / max(1e-9, peak(s))
            s = [v * e * g for v, e in zip(s, env)]
            pan = 0.35 if b % 2 == 0 else 0.65
            mix_into(left, s, start, math.sqrt(1 - pan))
            mix_into(right, s, start, math.sqrt(pan))

    def fold(x):
        y = x[:loop]
        for i in range(len(x) - loop):
            y[i % loop] += x[loop + i]
        return y

    left, right = fold(left), fold(right)
    rev_l = Reverb(combs=(1557, 1617, 1491, 1422), feedback=0.8, damp=0.4)
    rev_r = Reverb(combs=(1580, 1640, 1514, 1445), feedback=0.8, damp=0.4)
    wet_l = rev_l.process(left + left)[loop:]
    wet_r = rev_r.process(right + right)[loop:]
    left = [d + 0.35 * w for d, w in zip(left, wet_l)]
    right = [d + 0.35 * w for d, w in zip(right, wet_r)]
    return [left, right]


SOUNDS = [
    # file name, maker, peak level in dBFS
    ("tile-placed.mp3", tile_placed, -8.0),  # heard on every step of a line, so kept a bit lower
    ("level-completed.mp3", level_completed, -6.0),
    ("gift-awarded.mp3", gift_awarded, -6.0),
    ("button-click.mp3", button_click, -6.0),
    ("pair-joined.mp3", pair_joined, -8.0),
    ("line-broken.mp3", line_broken, -14.0),  # softer than the joined pair on purpose
    ("music.mp3", music, -12.0),
]
# VBR quality 4 (about 130 kb/s for the stereo music): no artefact is heard at the levels the game
# plays its sounds. The LAME tag carries the encoder's delay and padding, so decoders that honour
# it (SDL_mixer's mpg123, the browsers) give back exactly the samples that were encoded.
LAME = ["lame", "--quiet", "-V", "4", "--noreplaygain"]


def encode(wav_path, mp3_path):
    """Encodes with lame and decodes the result back into a WAV beside wav_path."""
    decoded = wav_path + ".decoded.wav"
    subprocess.run(LAME + [wav_path, mp3_path], check=True)
    subprocess.run(["lame", "--quiet", "--decode", mp3_path, decoded], check=True)
    return decoded


def analyse(path):
    with wave.open(path, "rb") as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = w.readframes(n)
    vals = struct.unpack(f"<{n * ch}h", data)
    pk = max(abs(v) for v in vals)
    rms = math.sqrt(sum(v * v for v in vals) / len(vals))
    clipped = sum(1 for v in vals if v in (32767, -32768))
    chans = [vals[c::ch] for c in range(ch)]
    # largest jump between neighbouring samples, inside the file and across
    # the wrap from the last sample back to the first
    inner = max(max(abs(a - b) for a, b in zip(c, c[1:])) for c in chans)
    wrap = max(abs(c[-1] - c[0]) for c in chans)
    edge = max(max(abs(c[0]), abs(c[-1])) for c in chans)

    def db(v):
        return 20 * math.log10(v / 32768) if v else float("-inf")

    return {
        "channels": ch, "rate": rate, "bits": 8 * width, "seconds": n / rate,
        "peak_db": db(pk), "rms_db": db(rms), "clipped": clipped,
        "max_step": inner, "wrap_step": wrap, "edge": edge, "bytes": os.path.getsize(path),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tw-synth-")
    problems = 0
    for name, maker, level in SOUNDS:
        stem = os.path.splitext(name)[0]
        # The seed keeps the name the sounds had as WAV files, so the samples stay the same.
        rng = random.Random(f"tanglewire-sound:{stem}.wav")
        channels = normalise(maker(rng), level)
        wav_path = os.path.join(work, stem + ".wav")
        write_wav(wav_path, channels)
        path = os.path.join(args.out, name)
        try:
            decoded = encode(wav_path, path)
        except (OSError, subprocess.CalledProcessError) as e:
            print(f"cannot encode {name} with lame (Debian's package lame): {e}", file=sys.stderr)
            return 1
        a = analyse(decoded)
        a["bytes"] = os.path.getsize(path)
        looped = name == "music.mp3"
        print(f"{name:<20} {a['seconds']:6.3f} s  {'stereo' if a['channels'] == 2 else 'mono  '} "
              f"peak {a['peak_db']:6.1f} dBFS  rms {a['rms_db']:6.1f} dBFS  "
              f"{a['bytes'] / 1e3:6.1f} kB  "
              + (f"seam step {a['wrap_step']} (largest inner step {a['max_step']})" if looped
                 else f"end samples {a['edge']}"))
        if a["seconds"] != len(channels[0]) / SR:
            print(f"  decodes to {a['seconds']:.6f} s, not the {len(channels[0]) / SR:.6f} s encoded")
            problems += 1
        if a["clipped"]:
            print(f"  {a['clipped']} samples clip")
            problems += 1
        if looped and a["wrap_step"] > a["max_step"]:
            print("  the loop seam jumps more than any step inside the loop")
            problems += 1
        # The codec rings a little around a pluck's sharp onset, so the decoded ends get a looser
        # bound (-36 dBFS) than the samples as made (-54 dBFS).
        if not looped and (analyse(wav_path)["edge"] > 64 or a["edge"] > 512):
            print("  the file does not start and end near silence")
            problems += 1
    shutil.rmtree(work, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    raise SystemExit(main())
