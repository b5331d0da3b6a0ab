#!/usr/bin/env python3
"""Generates the game's sound clips into data/AudioClips/ (22.05 kHz, mono, 16-bit WAV).

Everything is synthesised here with the standard library, except the announcer voices, which
are spoken by espeak-ng (tools/setup_sound_tools.sh installs it). Without espeak-ng the voice
files already in the folder are kept. Each clip uses its own fixed random seed, so running the
script again gives the same files.

    python3 tools/make_sounds.py            # all clips
    python3 tools/make_sounds.py sfx_fall   # only the named ones
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "AudioClips")
TAU = 2.0 * math.pi


# ---- building blocks ---------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dest, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dest starting at `at` seconds; with wrap the overhang goes round to the
    start (seamless loops)."""
    start = int(round(at * RATE))
    n = len(dest)
    for i, s in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dest[j] += s * gain


def note_freq(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(n, attack, decay_rate, release=0.01):
    """Linear attack, exponential decay (per second), short linear release at the end."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        e = min(1.0, i / a) * math.exp(-decay_rate * max(0.0, t - attack))
        if i > n - r:
            e *= (n - i) / r
        out.append(e)
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample index."""
    y = 0.0
    out = []
    fixed = not callable(cutoff)
    a = 1.0 - math.exp(-TAU * cutoff / RATE) if fixed else 0.0
    for i, x in enumerate(samples):
        if not fixed:
            a = 1.0 - math.exp(-TAU * max(20.0, cutoff(i)) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, centre, q):
    """RBJ band-pass biquad (constant peak gain); centre may be a function of the index."""
    x1 = x2 = y1 = y2 = 0.0
    out = []
    fixed = not callable(centre)
    coeffs = None
    for i, x in enumerate(samples):
        if coeffs is None or not fixed:
            f = centre if fixed else centre(i)
            f = min(max(f, 30.0), RATE * 0.45)
            w = TAU * f / RATE
            alpha = math.sin(w) / (2.0 * q)
            a0 = 1.0 + alpha
            coeffs = (alpha / a0, 0.0, -alpha / a0, -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0)
        b0, b1, b2, a1, a2 = coeffs
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=6.0, vibrato=0.0,
         glide=None):
    """A sum of sine partials with an envelope; `glide(t)` multiplies the frequency."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * (glide(t) if glide else 1.0)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * t)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += TAU * f * mult / RATE
            s += amp * math.sin(phase[k])
        out.append(s * env[i])
    return out


def scale(samples, gains):
    return [s * g for s, g in zip(samples, gains)]


def normalise(samples, peak=0.85):
    top = max((abs(s) for s in samples), default=0.0)
    if top <= 0.0:
        return samples
    return [s * peak / top for s in samples]


def fade(samples, fade_in=0.002, fade_out=0.01):
    n = len(samples)
    a = max(1, int(fade_in * RATE))
    b = max(1, int(fade_out * RATE))
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def soft_clip(samples, drive=1.0):
    return [math.tanh(s * drive) for s in samples]


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in samples:
            v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))
    print(f"{name}.wav  {len(samples) / RATE:.2f} s")


# ---- interface sounds --------------------------------------------------------------------------

def ui_button_down(rng):
    click = tone(1400, 0.07, ((1, 1.0), (2.01, 0.3)), attack=0.001, decay=60.0,
                 glide=lambda t: 1.0 - 2.5 * t)
    body = tone(520, 0.07, ((1, 1.0),), attack=0.001, decay=45.0)
    out = [a * 0.6 + b * 0.5 for a, b in zip(click, body)]
    return fade(normalise(out, 0.7))


def ui_box_drop(rng):
    n = int(0.45 * RATE)
    thud = tone(95, 0.45, ((1, 1.0), (2.3, 0.35)), attack=0.002, decay=11.0,
                glide=lambda t: 1.0 - 0.4 * min(t, 0.2))
    knock = scale(bandpass(noise(n, rng), 700, 2.0), envelope(n, 0.001, 30.0))
    out = [a + 1.6 * b for a, b in zip(thud, knock)]
    return fade(normalise(soft_clip(out, 1.5), 0.85))


def ui_box_open(rng):
    n = int(0.9 * RATE)
    out = [0.0] * n
    creak = scale(bandpass(noise(int(0.25 * RATE), rng), lambda i: 900 + 600 * i / RATE, 6.0),
                  envelope(int(0.25 * RATE), 0.03, 8.0))
    mix_into(out, creak, 0.0, 1.2)
    for k, note in enumerate(("C6", "E6", "G6", "C7")):
        mix_into(out, tone(note_freq(note), 0.5, ((1, 1.0), (3, 0.15)), attack=0.002,
                           decay=7.0), 0.12 + 0.06 * k, 0.45)
    return fade(normalise(out, 0.8))


def ui_bonus_box_open(rng):
    out = [0.0] * int(1.4 * RATE)
    notes = ("G5", "C6", "E6", "G6", "C7", "E7")
    for k, note in enumerate(notes):
        mix_into(out, tone(note_freq(note), 0.7, ((1, 1.0), (2, 0.2), (4, 0.05)),
                           attack=0.002, decay=5.0), 0.07 * k, 0.5)
    sparkle_n = int(1.0 * RATE)
    sparkle = scale(highpass(noise(sparkle_n, rng), 5000), envelope(sparkle_n, 0.2, 3.5))
    mix_into(out, sparkle, 0.25, 0.15)
    return fade(normalise(out, 0.8))


def ui_purchase(rng):
    """Coins dropping on the counter, then a bright rising chime: a model is bought."""
    out = [0.0] * int(1.1 * RATE)
    for k, (freq, at) in enumerate(((2600, 0.0), (3100, 0.07), (2850, 0.13))):
        clink = tone(freq, 0.25, ((1, 1.0), (2.76, 0.5), (5.4, 0.25)), attack=0.001,
                     decay=22.0)
        mix_into(out, clink, at, 0.35 - 0.06 * k)
    for k, note in enumerate(("E5", "G#5", "B5", "E6")):
        mix_into(out, tone(note_freq(note), 0.6, ((1, 1.0), (2, 0.25), (3, 0.08)),
                           attack=0.003, decay=5.5), 0.2 + 0.075 * k, 0.42)
    sparkle_n = int(0.7 * RATE)
    sparkle = scale(highpass(noise(sparkle_n, rng), 6000), envelope(sparkle_n, 0.12, 4.5))
    mix_into(out, sparkle, 0.3, 0.1)
    return fade(normalise(out, 0.8))


# ---- runner effects ----------------------------------------------------------------------------

def fall(rng):
    n = int(0.5 * RATE)
    swish = scale(bandpass(noise(n, rng), lambda i: 1800 - 2400 * i / n, 1.5),
                  envelope(n, 0.05, 6.0))
    thump = tone(70, 0.35, ((1, 1.0), (1.5, 0.4)), attack=0.002, decay=12.0,
                 glide=lambda t: 1.0 - 0.5 * min(t, 0.3))
    out = [s * 0.9 for s in swish]
    mix_into(out, thump, 0.12, 1.2)
    dust = scale(lowpass(noise(n, rng), 1200), envelope(n, 0.002, 14.0))
    mix_into(out, dust, 0.12, 0.6)
    return fade(normalise(soft_clip(out, 1.3), 0.85))


def charge(rng):
    n = int(0.6 * RATE)
    rise = scale(bandpass(noise(n, rng), lambda i: 400 + 3600 * (i / n) ** 1.5, 3.0),
                 envelope(n, 0.4, 2.0, release=0.15))
    hum = tone(180, 0.6, ((1, 1.0), (2, 0.5), (3, 0.25)), attack=0.3, decay=1.0,
               glide=lambda t: 1.0 + 1.8 * t)
    out = [a * 1.3 + b * 0.35 for a, b in zip(rise, hum)]
    return fade(normalise(out, 0.8))


def block(rng):
    partials = ((1, 1.0), (2.76, 0.6), (5.4, 0.35), (8.93, 0.2))
    ring = tone(620, 0.6, partials, attack=0.001, decay=7.0)
    n = int(0.6 * RATE)
    hit = scale(highpass(noise(n, rng), 2500), envelope(n, 0.001, 60.0))
    out = [a + 0.8 * b for a, b in zip(ring, hit)]
    return fade(normalise(out, 0.8))


def attack_collide(rng):
    n = int(0.25 * RATE)
    crack = scale(bandpass(noise(n, rng), 1500, 0.8), envelope(n, 0.001, 35.0))
    punch = tone(110, 0.25, ((1, 1.0), (2, 0.3)), attack=0.001, decay=18.0,
                 glide=lambda t: 1.0 - 1.5 * min(t, 0.2))
    out = [1.4 * a + b for a, b in zip(crack, punch)]
    return fade(normalise(soft_clip(out, 2.0), 0.9))


def whoosh(rng, seconds, low, high, q=2.0, attack_frac=0.45):
    n = int(seconds * RATE)
    peak = attack_frac * n

    def centre(i):
        x = i / n
        return low + (high - low) * math.sin(math.pi * x)

    env = [math.sin(math.pi * min(1.0, i / (2 * peak))) if i < peak else
           math.exp(-4.0 * (i - peak) / (n - peak)) for i in range(n)]
    return scale(bandpass(noise(n, rng), centre, q), env)


def attack_dash(rng):
    return fade(normalise(whoosh(rng, 0.32, 500, 2600, 1.6), 0.8))


def dagger_shoot(rng):
    swish = whoosh(rng, 0.22, 1800, 6000, 3.0, 0.3)
    zing = tone(2400, 0.22, ((1, 1.0),), attack=0.005, decay=14.0,
                glide=lambda t: 1.0 + 1.5 * t)
    out = [a + 0.12 * b for a, b in zip(swish, zing)]
    return fade(normalise(out, 0.75))


def dagger_collide(rng):
    tick = tone(3100, 0.3, ((1, 1.0), (2.4, 0.5), (4.1, 0.3)), attack=0.0005, decay=22.0)
    n = int(0.3 * RATE)
    thud = scale(lowpass(noise(n, rng), 800), envelope(n, 0.001, 30.0))
    out = [0.7 * a + 1.2 * b for a, b in zip(tick, thud)]
    return fade(normalise(out, 0.8))


def landing(rng):
    n = int(0.3 * RATE)
    thud = tone(80, 0.3, ((1, 1.0), (2.1, 0.3)), attack=0.002, decay=16.0,
                glide=lambda t: 1.0 - 0.6 * min(t, 0.25))
    grit = scale(lowpass(noise(n, rng), 2000), envelope(n, 0.001, 25.0))
    out = [a + 0.7 * b for a, b in zip(thud, grit)]
    return fade(normalise(soft_clip(out, 1.4), 0.8))


def emerge(rng):
    pop = tone(300, 0.45, ((1, 1.0), (2, 0.4), (3, 0.15)), attack=0.005, decay=6.0,
               glide=lambda t: 1.0 + 3.0 * min(t, 0.15))
    n = len(pop)
    air = scale(bandpass(noise(n, rng), lambda i: 800 + 3000 * i / n, 2.0),
                envelope(n, 0.08, 7.0))
    out = [0.8 * a + 0.5 * b for a, b in zip(pop, air)]
    return fade(normalise(out, 0.75))


def death(rng):
    moan = tone(440, 0.8, ((1, 1.0), (2, 0.35), (3, 0.2)), attack=0.01, decay=3.0,
                vibrato=0.02, glide=lambda t: 1.0 - 0.55 * t)
    n = len(moan)
    burst = scale(lowpass(noise(n, rng), 2500), envelope(n, 0.002, 9.0))
    out = [0.7 * a + 0.7 * b for a, b in zip(moan, burst)]
    return fade(normalise(soft_clip(out, 1.2), 0.8))


def footstep(rng, pitch):
    n = int(0.12 * RATE)
    tap = scale(bandpass(noise(n, rng), 900 * pitch, 1.2), envelope(n, 0.001, 45.0))
    low = tone(120 * pitch, 0.12, ((1, 1.0),), attack=0.001, decay=40.0)
    out = [a + 0.5 * b for a, b in zip(tap, low)]
    return fade(normalise(out, 0.55))


# ---- dragon, fireballs, the cover ----------------------------------------------------------------

def dragon_roar(rng):
    seconds = 1.8
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 95.0 * (1.0 + 0.25 * math.sin(math.pi * min(t / seconds, 1.0))) * (1 - 0.2 * t / seconds)
        f *= 1.0 + 0.04 * math.sin(TAU * 7.0 * t)
        phase += f / RATE
        saw = 2.0 * (phase - math.floor(phase + 0.5))
        growl = 0.6 + 0.4 * math.sin(TAU * 31.0 * t)
        out.append(saw * growl)
    rough = noise(n, rng)
    body = [a + 0.35 * b for a, b in zip(out, rough)]
    formant = [0.9 * a + 0.7 * b + 0.3 * c for a, b, c in
               zip(bandpass(body, 420, 2.5), bandpass(body, 1100, 3.0), bandpass(body, 2500, 4.0))]
    env = [min(1.0, (i / RATE) / 0.12) * (1.0 if i / RATE < 1.1 else
                                          math.exp(-5.0 * (i / RATE - 1.1))) for i in range(n)]
    return fade(normalise(soft_clip(scale(formant, env), 2.5), 0.9), 0.005, 0.05)


def dragon_fire(rng):
    seconds = 2.0
    n = int(seconds * RATE)
    roar = lowpass(noise(n, rng), lambda i: 700 + 500 * math.sin(TAU * 1.3 * i / RATE))
    crackle = [0.0] * n
    for _ in range(90):
        at = rng.uniform(0.0, seconds - 0.03)
        pop = scale(highpass(noise(int(0.02 * RATE), rng), 2500), envelope(int(0.02 * RATE),
                                                                            0.0005, 150.0))
        mix_into(crackle, pop, at, rng.uniform(0.3, 0.9))
    env = [min(1.0, (i / RATE) / 0.15) * (1.0 if i / RATE < 1.6 else
                                          math.exp(-8.0 * (i / RATE - 1.6))) for i in range(n)]
    out = scale([a * 1.5 + 0.5 * b for a, b in zip(roar, crackle)], env)
    return fade(normalise(soft_clip(out, 1.5), 0.8), 0.005, 0.05)


def fireball_shoot(rng):
    swoosh = whoosh(rng, 0.45, 300, 1800, 1.2, 0.25)
    n = len(swoosh)
    rumble = scale(lowpass(noise(n, rng), 300), envelope(n, 0.01, 6.0))
    out = [a + 1.5 * b for a, b in zip(swoosh, rumble)]
    return fade(normalise(out, 0.8))


def explosion(rng):
    seconds = 1.3
    n = int(seconds * RATE)
    boom = scale(lowpass(noise(n, rng), lambda i: 2500 * math.exp(-4.0 * i / RATE) + 150),
                 envelope(n, 0.002, 3.2))
    sub = tone(55, seconds, ((1, 1.0),), attack=0.003, decay=4.0,
               glide=lambda t: 1.0 - 0.4 * min(t, 0.5))
    out = [2.0 * a + 0.8 * b for a, b in zip(boom, sub)]
    return fade(normalise(soft_clip(out, 2.0), 0.9), 0.001, 0.05)


def transition_cover(rng):
    return fade(normalise(whoosh(rng, 0.55, 250, 1600, 1.2, 0.7), 0.65))


def transition_uncover(rng):
    return fade(normalise(whoosh(rng, 0.55, 1600, 400, 1.2, 0.3), 0.65))


# ---- music -------------------------------------------------------------------------------------

def marimba(freq, seconds):
    return tone(freq, seconds, ((1, 1.0), (4.0, 0.25), (10.0, 0.05)), attack=0.002, decay=5.5)


def pluck(freq, seconds):
    return tone(freq, seconds, ((1, 1.0), (2, 0.35), (3, 0.12)), attack=0.004, decay=3.5)


def danger_song(rng):
    """Exactly 5 s at pitch 1: the match plays it at rising pitch and its end is the red
    light."""
    length = 5.0
    out = [0.0] * int(length * RATE)
    eighth = length / 16.0
    melody = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", None,
              "D5", "E5", "G5", "E5", "D5", "C5", "D5", None]
    for k, note in enumerate(melody):
        if note:
            hold = eighth * (1.9 if melody[(k + 1) % 16] is None else 1.0)
            mix_into(out, marimba(note_freq(note), hold + 0.25), k * eighth, 0.55)
    bass = ["C3", "G2", "A2", "E2", "F2", "C3", "G2", "G2"]
    for k, note in enumerate(bass):
        mix_into(out, pluck(note_freq(note), eighth * 2), k * 2 * eighth, 0.45)
    # A ticking clock under the tune: the red light is coming.
    for k in range(16):
        n = int(0.03 * RATE)
        tick = scale(highpass(noise(n, rng), 4000), envelope(n, 0.0005, 120.0))
        mix_into(out, tick, k * eighth, 0.35 if k % 2 == 0 else 0.2)
    return fade(normalise(out, 0.75), 0.002, 0.04)


def lobby_music(rng):
    """A gentle loop: I-vi-IV-V at 80 beats a minute, four bars, seamless at the joint."""
    beat = 60.0 / 80.0
    bars = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
    roots = ["C3", "A2", "F2", "G2"]
    length = 16 * beat
    out = [0.0] * int(round(length * RATE))
    for b, chord in enumerate(bars):
        start = b * 4 * beat
        for note in chord:
            pad = tone(note_freq(note), 4 * beat + 0.8, ((1, 1.0), (2, 0.15), (1.003, 0.6)),
                       attack=0.6, decay=0.25)
            mix_into(out, pad, start, 0.16, wrap=True)
        mix_into(out, pluck(note_freq(roots[b]), 4 * beat), start, 0.4, wrap=True)
        arpeggio = [chord[0], chord[1], chord[2], chord[1]] * 2
        for k, note in enumerate(arpeggio):
            f = note_freq(note) * 2.0
            mix_into(out, marimba(f, 0.9), start + k * beat / 2, 0.22, wrap=True)
    melody = [("E5", 0, 1.5), ("D5", 1.5, 0.5), ("C5", 2, 2), ("E5", 4, 1), ("G5", 5, 1),
              ("A5", 6, 2), ("F5", 8, 1.5), ("E5", 9.5, 0.5), ("C5", 10, 2),
              ("D5", 12, 1), ("B4", 13, 1), ("D5", 14, 2)]
    for note, at, beats in melody:
        lead = tone(note_freq(note), beats * beat + 0.6, ((1, 1.0), (2, 0.1), (3, 0.05)),
                    attack=0.04, decay=1.2, vibrato=0.004)
        mix_into(out, lead, at * beat, 0.3, wrap=True)
    return normalise(lowpass(out, 5000), 0.6)


# ---- voices ------------------------------------------------------------------------------------

VOICES = {
    "sfx_ui_voice_count_down_3": "Three!",
    "sfx_ui_voice_count_down_2": "Two!",
    "sfx_ui_voice_count_down_1": "One!",
    "sfx_ui_voice_go": "Go!",
    "sfx_ui_voice_ready": "Ready?",
    "sfx_ui_voice_win": "You win!",
    "sfx_ui_voice_game_over": "Game over!",
}


def read_mono(path):
    with wave.open(path, "rb") as w:
        rate, width, channels = w.getframerate(), w.getsampwidth(), w.getnchannels()
        raw = w.readframes(w.getnframes())
    if width != 2:
        raise RuntimeError(f"{path}: expected 16-bit samples")
    values = struct.unpack("<" + "h" * (len(raw) // 2), raw)
    samples = [sum(values[i:i + channels]) / channels / 32768.0
               for i in range(0, len(values), channels)]
    if rate != RATE:  # linear resampling is enough for speech
        ratio = rate / RATE
        n = int(len(samples) / ratio)
        samples = [samples[min(int(i * ratio), len(samples) - 1)] for i in range(n)]
    return samples


def trim(samples, threshold=0.01, pad=0.02):
    first = next((i for i, s in enumerate(samples) if abs(s) > threshold), 0)
    last = next((i for i in range(len(samples) - 1, -1, -1) if abs(samples[i]) > threshold),
                len(samples) - 1)
    p = int(pad * RATE)
    return samples[max(0, first - p):min(len(samples), last + p)]


def speak(text):
    espeak = shutil.which("espeak-ng")
    if not espeak:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "voice.wav")
        subprocess.run([espeak, "-v", "en-us+m3", "-s", "145", "-p", "38", "-a", "180",
                        "-w", raw, text], check=True)
        voice = trim(read_mono(raw))
    # A little body and a short room: an announcer rather than a robot in a box.
    low = lowpass(voice, 900)
    body = [v + 0.35 * l for v, l in zip(voice, low)]
    room = list(body) + [0.0] * int(0.25 * RATE)
    for delay, gain in ((0.031, 0.25), (0.053, 0.18), (0.089, 0.12), (0.131, 0.08)):
        mix_into(room, body, delay, gain)
    return fade(normalise(room, 0.9), 0.003, 0.08)


# ---- the list ----------------------------------------------------------------------------------

CLIPS = {
    "sfx_ui_button_down": ui_button_down,
    "sfx_ui_box_drop": ui_box_drop,
    "sfx_ui_box_open": ui_box_open,
    "sfx_ui_bonus_box_open": ui_bonus_box_open,
    "sfx_ui_purchase": ui_purchase,
    "sfx_fall": fall,
    "sfx_charge": charge,
    "sfx_block": block,
    "sfx_attack_collide": attack_collide,
    "sfx_attack_dash": attack_dash,
    "sfx_dagger_shoot": dagger_shoot,
    "sfx_dagger_collide": dagger_collide,
    "sfx_landing": landing,
    "sfx_emerge": emerge,
    "sfx_death": death,
    "sfx_footstep_l": lambda rng: footstep(rng, 1.0),
    "sfx_footstep_r": lambda rng: footstep(rng, 1.12),
    "sfx_dragon_roar": dragon_roar,
    "sfx_dragon_fire": dragon_fire,
    "sfx_fireball_shoot": fireball_shoot,
    "sfx_explosion": explosion,
    "sfx_transition_cover": transition_cover,
    "sfx_transition_uncover": transition_uncover,
    "bgm_danger_song": danger_song,
    "bgm_lobby": lobby_music,
}


def main(names):
    os.makedirs(OUT, exist_ok=True)
    wanted = set(names) if names else set(CLIPS) | set(VOICES)
    unknown = wanted - set(CLIPS) - set(VOICES)
    if unknown:
        sys.exit("unknown clips: " + ", ".join(sorted(unknown)))
    for seed, (name, make) in enumerate(sorted(CLIPS.items())):
        if name in wanted:
            write(name, make(random.Random(1000 + seed)))
    for name, text in sorted(VOICES.items()):
        if name not in wanted:
            continue
        voice = speak(text)
        if voice is None:
            print(f"{name}.wav  kept (espeak-ng is not installed; tools/setup_sound_tools.sh)")
        else:
            write(name, voice)


if __name__ == "__main__":
    main(sys.argv[1:])
