#!/usr/bin/env python3
"""Synthesizes the game's sound effects and music into assets/audio/.

Standard library only, with a fixed random seed, so the output is the same on every run.
Every file is 22050 Hz, mono, 16-bit PCM. Effects are short (under a second), normalized and
faded in and out so they never click; the music and the ending loop are rendered into a
circular buffer, so note tails that run past the end wrap to the start and the loop is seamless.

Usage: python3 scripts/make-sounds.py [output folder]   (default: assets/audio next to this script)
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi
rng = random.Random(20240607)


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def note_names(s):
    """'C4 E4 G4' -> midi numbers."""
    base = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    out = []
    for tok in s.split():
        n = base[tok[0]]
        i = 1
        if tok[i] == "#":
            n += 1
            i += 1
        elif tok[i] == "b":
            n -= 1
            i += 1
        out.append(n + 12 * (int(tok[i:]) + 1))
    return out


class Buffer:
    """A mono mix bus; with loop=True, writes past the end wrap to the start."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.data = [0.0] * self.n
        self.loop = loop

    def add(self, t, samples, gain=1.0):
        start = int(round(t * RATE))
        d, n = self.data, self.n
        for i, s in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            d[j] += s * gain


def envelope(n, attack, decay_tau=None, release=0.0, sustain_len=None):
    """Attack ramp, then exponential decay (or flat), then a release ramp to silence."""
    a = max(1, int(attack * RATE))
    r = int(release * RATE)
    env = []
    for i in range(n):
        if i < a:
            e = 0.5 - 0.5 * math.cos(math.pi * i / a)
        else:
            e = math.exp(-(i - a) / (decay_tau * RATE)) if decay_tau else 1.0
        if r and i >= n - r:
            e *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - r)) / r)
        env.append(e)
    return env


def tone(freq, dur, partials=((1, 1.0),), attack=0.005, decay=None, release=0.02, glide=None, vibrato=0.0):
    """Additive tone; partials are (ratio, amplitude) or (ratio, amplitude, decay multiplier)."""
    n = int(dur * RATE)
    env = envelope(n, attack, decay, release)
    out = [0.0] * n
    for p in partials:
        ratio, amp = p[0], p[1]
        pd = p[2] if len(p) > 2 else 1.0
        phase = rng.random() * TAU
        for i in range(n):
            t = i / RATE
            f = freq if glide is None else freq * (glide ** (i / n))
            if vibrato:
                f *= 1 + vibrato * math.sin(TAU * 5.0 * t)
            phase += TAU * f * ratio / RATE
            e = env[i]
            if pd != 1.0 and decay:
                e *= math.exp(-t * (pd - 1) / decay)
            out[i] += amp * e * math.sin(phase)
    return out


def noise(dur, attack=0.002, decay=0.05, release=0.01, lowpass=0.5, highpass=0.0):
    """Filtered white noise burst: one-pole low-pass, optional one-pole high-pass."""
    n = int(dur * RATE)
    env = envelope(n, attack, decay, release)
    out, lp, hp_prev_in, hp = [], 0.0, 0.0, 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        lp += lowpass * (x - lp)
        y = lp
        if highpass:
            hp = highpass * (hp + y - hp_prev_in)
            hp_prev_in = y
            y = hp
        out.append(y * env[i])
    return out


def lowpass(samples, k):
    out, y = [], 0.0
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def fade(samples, fin=0.003, fout=0.012):
    n = len(samples)
    a, b = int(fin * RATE), int(fout * RATE)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(b, n)):
        samples[n - 1 - i] *= i / b
    return samples


def normalize(samples, peak):
    m = max(abs(s) for s in samples) or 1.0
    return [s * peak / m for s in samples]


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in samples:
            v = int(round(max(-1.0, min(1.0, s)) * 32767))
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


# --- instrument voices ---------------------------------------------------------------
BELL = ((1, 1.0), (2, 0.35, 2.0), (3, 0.12, 3.0), (4.2, 0.06, 4.0))
MALLET = ((1, 1.0), (2, 0.25, 2.5), (3, 0.06, 4.0))
COIN = ((1, 1.0), (2.76, 0.4, 2.0), (5.4, 0.2, 3.0), (8.9, 0.08, 4.0))
SOFT_SQUARE = ((1, 1.0), (3, 0.22), (5, 0.08), (7, 0.03))
BRASS = ((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25), (5, 0.15), (6, 0.08))


def mix(dur, events):
    """events: (time, samples, gain)."""
    b = Buffer(dur)
    for t, s, g in events:
        b.add(t, s, g)
    return b.data


# --- effects, one per cue ------------------------------------------------------------
def cue_0():  # dialogue typewriter: a soft, very short tick
    s = mix(0.045, [(0, tone(1650, 0.04, ((1, 1.0), (2.1, 0.2)), 0.001, 0.009, 0.01), 1.0),
                    (0, noise(0.02, 0.0005, 0.004, 0.005, 0.6, 0.7), 0.35)])
    return s, 0.55


def cue_1():  # opening scene: the mail arrives (two-note chime)
    s = mix(0.9, [(0.0, tone(midi(76), 0.85, BELL, 0.004, 0.28, 0.1), 0.8),
                  (0.13, tone(midi(81), 0.75, BELL, 0.004, 0.32, 0.1), 1.0),
                  (0.13, tone(midi(88), 0.6, BELL, 0.004, 0.2, 0.1), 0.15)])
    return s, 0.85


def cue_2():  # opening scene: the white screen fades (airy rising swell)
    n = noise(0.95, 0.5, None, 0.4, 0.08)
    # sweep the noise brighter by mixing in a second, brighter band that grows
    bright = noise(0.95, 0.7, None, 0.35, 0.3, 0.6)
    pad = [0.0] * len(n)
    for f in note_names("C5 G5 E6"):
        p = tone(midi(f), 0.95, ((1, 1.0), (2, 0.15)), 0.55, None, 0.35)
        for i in range(len(p)):
            pad[i] += p[i] * 0.25
    s = [n[i] * 0.8 + bright[i] * 0.35 * (i / len(n)) + pad[i] for i in range(len(n))]
    return s, 0.8


def cue_3():  # spare: a softer, lower click for tabs and toggles
    s = mix(0.08, [(0, tone(700, 0.07, ((1, 1.0), (2, 0.15)), 0.001, 0.018, 0.015, glide=0.75), 1.0),
                   (0, noise(0.02, 0.0005, 0.005, 0.005, 0.5, 0.6), 0.25)])
    return s, 0.8


def cue_4():  # button click: a bright, round pop
    s = mix(0.09, [(0, tone(1150, 0.08, ((1, 1.0), (2, 0.2)), 0.001, 0.02, 0.015, glide=0.6), 1.0),
                   (0, noise(0.015, 0.0005, 0.004, 0.004, 0.7, 0.6), 0.3)])
    return s, 0.85


def cue_5():  # demolish: a low thump and crumbling rubble
    ev = [(0, tone(95, 0.35, ((1, 1.0), (2, 0.3)), 0.002, 0.09, 0.05, glide=0.55), 1.0),
          (0, noise(0.5, 0.002, 0.14, 0.1, 0.12), 0.9)]
    t = 0.05
    for k in range(9):
        ev.append((t, noise(0.08, 0.001, 0.02, 0.02, rng.uniform(0.15, 0.35)), 0.6 * (1 - k / 10)))
        t += rng.uniform(0.035, 0.07)
    return mix(0.7, ev), 0.9


def cue_6():  # building completed: two hammer taps, then a rising major chime
    ev = [(0.0, tone(420, 0.08, ((1, 1.0), (2.3, 0.3)), 0.001, 0.02, 0.02), 0.7),
          (0.0, noise(0.03, 0.0005, 0.008, 0.01, 0.5, 0.5), 0.5),
          (0.11, tone(470, 0.08, ((1, 1.0), (2.3, 0.3)), 0.001, 0.02, 0.02), 0.7),
          (0.11, noise(0.03, 0.0005, 0.008, 0.01, 0.5, 0.5), 0.5)]
    for k, n in enumerate(note_names("C5 E5 G5 C6")):
        ev.append((0.24 + k * 0.075, tone(midi(n), 0.5 - k * 0.03, MALLET, 0.003, 0.2, 0.08), 0.6 + 0.1 * k))
    return mix(0.8, ev), 0.9


def cue_7():  # money moves: a coin "cha-ching"
    ev = [(0.0, noise(0.05, 0.001, 0.012, 0.02, 0.9, 0.8), 0.4),
          (0.0, tone(midi(95), 0.3, COIN, 0.001, 0.08, 0.05), 0.6),
          (0.08, tone(midi(100), 0.55, COIN, 0.001, 0.18, 0.1), 0.9),
          (0.08, noise(0.04, 0.001, 0.01, 0.02, 0.9, 0.8), 0.3)]
    return mix(0.7, ev), 0.85


def cue_8():  # warning: a gentle two-tone alert, twice
    ev = []
    for k, n in enumerate(note_names("A5 E5 A5 E5")):
        ev.append((k * 0.16, lowpass(tone(midi(n), 0.15, SOFT_SQUARE, 0.005, 0.12, 0.04), 0.5), 1.0))
    return mix(0.7, ev), 0.75


def cue_9():  # the game is lost: a slow, falling minor phrase
    ev = []
    for k, n in enumerate(note_names("G4 F4 Eb4 D4")):
        ev.append((k * 0.17, tone(midi(n), 0.35, MALLET, 0.008, 0.22, 0.08), 0.9))
    for n in note_names("C3 G3 C4 Eb4"):
        ev.append((0.62, tone(midi(n), 0.36, ((1, 1.0), (2, 0.2)), 0.03, 0.3, 0.2), 0.35))
    return mix(0.98, ev), 0.85


def cue_11():  # the ending scene is closed: a warm resolving chord
    ev = []
    for k, n in enumerate(note_names("C4 G4 E5 G5 C6")):
        ev.append((k * 0.04, tone(midi(n), 0.85 - k * 0.04, BELL, 0.01, 0.35, 0.25), 0.7))
    ev.append((0, tone(midi(48), 0.85, ((1, 1.0), (2, 0.2)), 0.05, 0.5, 0.3), 0.5))
    return mix(0.92, ev), 0.85


def cue_12():  # the game is won: a short bright fanfare
    ev = []
    notes = note_names("G4 C5 E5 G5")
    times = [0.0, 0.11, 0.22, 0.33]
    for t, n in zip(times, notes):
        ev.append((t, lowpass(tone(midi(n), 0.16, BRASS, 0.012, None, 0.05), 0.35), 0.7))
    for n in note_names("C5 E5 G5 C6"):
        ev.append((0.46, lowpass(tone(midi(n), 0.5, BRASS, 0.02, 0.35, 0.15, vibrato=0.004), 0.3), 0.45))
    ev.append((0.46, tone(midi(36), 0.5, ((1, 1.0), (2, 0.4)), 0.01, 0.3, 0.15), 0.6))
    ev.append((0.46, tone(midi(96), 0.5, BELL, 0.003, 0.2, 0.1), 0.12))
    return mix(0.98, ev), 0.9


# --- music -----------------------------------------------------------------------------
CHORDS = {
    "C": "C4 E4 G4", "Am": "A3 C4 E4", "F": "F3 A3 C4", "G": "G3 B3 D4", "Em": "E3 G3 B3",
    "G7": "G3 B3 F4",
}
ROOT = {"C": "C2", "Am": "A1", "F": "F2", "G": "G1", "Em": "E2", "G7": "G1"}
FIFTH = {"C": "G2", "Am": "E2", "F": "C3", "G": "D2", "Em": "B2", "G7": "D2"}


def pad_voice(freq, dur):
    s = tone(freq, dur, ((1, 1.0), (1.004, 0.7), (2, 0.18), (3, 0.05)), 0.45, None, 0.7)
    return lowpass(s, 0.25)


def bass_voice(freq, dur):
    return tone(freq, dur, ((1, 1.0), (2, 0.3), (3, 0.08)), 0.008, 0.7, 0.12)


def mallet_voice(freq, dur):
    return tone(freq, dur + 0.6, MALLET, 0.004, 0.45, 0.25)


def shaker():
    return noise(0.07, 0.01, 0.02, 0.03, 0.9, 0.85)


def music_main():
    bpm = 80.0
    beat = 60.0 / bpm
    bars = ["C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G7"]
    melody = [
        [(0, "E5", 1.5), (1.5, "G5", 0.5), (2, "A5", 1), (3, "G5", 1)],
        [(0, "E5", 1), (1, "C5", 1), (2, "D5", 1.5), (3.5, "E5", 0.5)],
        [(0, "F5", 1), (1, "A5", 1), (2, "G5", 1), (3, "F5", 0.5), (3.5, "E5", 0.5)],
        [(0, "D5", 2), (2.5, "B4", 0.5), (3, "D5", 1)],
        [(0, "C5", 1), (1, "F5", 1), (2, "A5", 1.5), (3.5, "G5", 0.5)],
        [(0, "G5", 1), (1, "D5", 1), (2, "B4", 1), (3, "D5", 1)],
        [(0, "E5", 1.5), (1.5, "G5", 0.5), (2, "B5", 1), (3, "G5", 1)],
        [(0, "A5", 2), (2, "E5", 1), (3, "C5", 1)],
        [(0, "A5", 1), (1, "C6", 1), (2, "A5", 1), (3, "F5", 1)],
        [(0, "G5", 1), (1, "B5", 1), (2, "D6", 1), (3, "B5", 1)],
        [(0, "C6", 1.5), (1.5, "G5", 0.5), (2, "E5", 1), (3, "G5", 1)],
        [(0, "D5", 2), (2, "F5", 1), (3, "D5", 1)],
    ]
    bar_len = 4 * beat
    total = bar_len * len(bars)
    buf = Buffer(total, loop=True)
    for b, chord in enumerate(bars):
        t0 = b * bar_len
        for n in note_names(CHORDS[chord]):
            buf.add(t0, pad_voice(midi(n), bar_len + 0.3), 0.11)
        buf.add(t0, bass_voice(midi(note_names(ROOT[chord])[0]), 1.8 * beat), 0.42)
        buf.add(t0 + 2 * beat, bass_voice(midi(note_names(FIFTH[chord])[0]), 1.2 * beat), 0.32)
        buf.add(t0 + 3.5 * beat, bass_voice(midi(note_names(ROOT[chord])[0]), 0.5 * beat), 0.25)
        for pos, name, d in melody[b]:
            buf.add(t0 + pos * beat, mallet_voice(midi(note_names(name)[0]), d * beat), 0.30)
            # a quiet echo an eighth later, an octave up, for shimmer
            buf.add(t0 + (pos + 0.5) * beat, mallet_voice(midi(note_names(name)[0] + 12), 0.25 * beat), 0.04)
        for k in range(8):
            accent = 0.05 if k % 2 else 0.025
            buf.add(t0 + k * 0.5 * beat, shaker(), accent)
    return buf.data


def cue_10():  # ending scene loop: music box over a slow pad, seamless
    beat = 60.0 / 72
    bars = ["C", "F", "Am", "G"]
    arps = {"C": "C5 E5 G5 C6 G5 E5", "F": "A4 C5 F5 A5 F5 C5", "Am": "A4 C5 E5 A5 E5 C5", "G": "B4 D5 G5 B5 G5 D5"}
    bar_len = 3 * beat
    buf = Buffer(bar_len * len(bars), loop=True)
    for b, chord in enumerate(bars):
        t0 = b * bar_len
        for n in note_names(CHORDS[chord]):
            buf.add(t0, pad_voice(midi(n), bar_len + 0.4), 0.12)
        buf.add(t0, bass_voice(midi(note_names(ROOT[chord])[0] + 12), 2.5 * beat), 0.3)
        for k, n in enumerate(note_names(arps[chord])):
            buf.add(t0 + k * 0.5 * beat, tone(midi(n), 1.2, BELL, 0.003, 0.4, 0.3), 0.2)
    return buf.data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(out, exist_ok=True)
    effects = {0: cue_0, 1: cue_1, 2: cue_2, 3: cue_3, 4: cue_4, 5: cue_5, 6: cue_6, 7: cue_7,
               8: cue_8, 9: cue_9, 11: cue_11, 12: cue_12}
    lines = []
    for num in range(13):
        name = f"cue_{num}.wav"
        if num == 10:
            # the ending loop must wrap without a fade: its start and end already meet
            samples = normalize(cue_10(), 0.7)
        else:
            samples, peak = effects[num]()
            samples = fade(normalize(samples, peak))
        write(os.path.join(out, name), samples)
        lines.append(f"{num} {name}")
        print(f"{name}: {len(samples) / RATE:.2f} s")
    samples = normalize(music_main(), 0.7)
    write(os.path.join(out, "music_main.wav"), samples)
    print(f"music_main.wav: {len(samples) / RATE:.2f} s")
    lines.append("music music_main.wav")
    with open(os.path.join(out, "clips.txt"), "w") as f:
        f.write("# cue number (or 'music') and its clip, relative to this folder\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
