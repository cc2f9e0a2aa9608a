#!/usr/bin/env python3
"""Synthesises all of the game's music and sound effects (python3 stdlib only).

Usage: synth.py OUTDIR      writes OUTDIR/*.wav (16-bit PCM mono, 44100 Hz)

Everything is deterministic: noise comes from our own fixed-seed generator and
no clock or system randomness is used, so the same source gives the same bytes.

The two music pieces loop seamlessly: each is an exact whole number of bars and
every note tail or echo that runs past the end is wrapped round to the start.
"""
import math
import os
import struct
import sys
import wave

SR = 44100
TAU = 2.0 * math.pi
TABLE = 4096


# ---------------------------------------------------------------- helpers

class Noise:
    """Small linear congruential generator: values in [-1, 1), fixed seed."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def midi(note):
    """'A4', 'C#5', 'Bb3' -> frequency in Hz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    n = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        n += 1
        rest = rest[1:]
    elif rest[0] == "b":
        n -= 1
        rest = rest[1:]
    num = n + 12 * (int(rest) + 1)
    return 440.0 * 2 ** ((num - 69) / 12.0)


def table(harmonics):
    """One cycle of a wave built from (harmonic number, amplitude) pairs."""
    t = [0.0] * TABLE
    for h, a in harmonics:
        for i in range(TABLE):
            t[i] += a * math.sin(TAU * h * i / TABLE)
    peak = max(abs(v) for v in t) or 1.0
    return [v / peak for v in t]


SINE = table([(1, 1.0)])
# koto-like pluck: bright at the attack, mellow as it rings
PLUCK_BRIGHT = table([(1, 1.0), (2, 0.7), (3, 0.55), (4, 0.35), (5, 0.3), (6, 0.18), (7, 0.12), (8, 0.08)])
PLUCK_SOFT = table([(1, 1.0), (2, 0.25), (3, 0.08)])
# breathy flute: nearly a sine with a little second and third harmonic
FLUTE = table([(1, 1.0), (2, 0.18), (3, 0.1), (4, 0.03)])
# round bass with a touch of edge
BASS = table([(1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05)])
# soft pulse for the game lead and the blips
PULSE = table([(1, 1.0), (2, 0.45), (3, 0.33), (4, 0.2), (5, 0.18), (6, 0.1), (7, 0.08)])
PAD = table([(1, 1.0), (2, 0.5), (3, 0.3), (4, 0.2), (5, 0.12)])


def end_fade(out, ms=6.0):
    """Ramp the last few milliseconds to zero so a cut-off tail never clicks."""
    m = min(len(out), int(ms * SR / 1000))
    n = len(out)
    for i in range(m):
        out[n - 1 - i] *= i / m
    return out


def voice(freq, length, tb, ts=None, attack=0.005, decay=1.0, bright_decay=0.15,
          vib_depth=0.0, vib_rate=5.0, vib_delay=0.15, glide_from=None, glide_time=0.03,
          hold=None, release=0.05, cutoff=1e-4):
    """Render one note as a list of floats.

    tb/ts: bright and soft wave tables; the sound moves from tb to ts with
    time constant bright_decay. decay: amplitude time constant (seconds).
    hold: if given, the note sustains (with decay) for `hold` seconds, then
    releases over `release` seconds. glide_from: starting frequency that
    slides to freq over glide_time.
    """
    if ts is None:
        ts = tb
    n = int(length * SR)
    out = [0.0] * n
    ph = 0.0
    amp_mul = math.exp(-1.0 / (decay * SR)) if decay else 1.0
    b_mul = math.exp(-1.0 / (bright_decay * SR)) if bright_decay else 0.0
    att = max(1, int(attack * SR))
    hold_n = int(hold * SR) if hold is not None else None
    rel_n = max(1, int(release * SR))
    amp = 1.0
    b = 1.0
    for i in range(n):
        f = freq
        if glide_from is not None and i < glide_time * SR:
            x = i / (glide_time * SR)
            f = glide_from + (freq - glide_from) * (1 - (1 - x) * (1 - x))
        if vib_depth and i > vib_delay * SR:
            f *= 1.0 + vib_depth * math.sin(TAU * vib_rate * (i / SR - vib_delay))
        ph += f * TABLE / SR
        while ph >= TABLE:
            ph -= TABLE
        k = int(ph)
        v = tb[k] * b + ts[k] * (1.0 - b)
        g = amp
        if i < att:
            g *= i / att
        if hold_n is not None and i >= hold_n:
            r = 1.0 - (i - hold_n) / rel_n
            if r <= 0:
                return end_fade(out[:i])
            g *= r
        out[i] = v * g
        amp *= amp_mul
        b *= b_mul
        if amp < cutoff:
            return end_fade(out[:i + 1])
    return end_fade(out)


def sweep(f0, f1, length, decay, tb=SINE, curve=0.05):
    """A tone whose pitch falls (or rises) exponentially from f0 to f1."""
    n = int(length * SR)
    out = [0.0] * n
    ph = 0.0
    amp = 1.0
    amp_mul = math.exp(-1.0 / (decay * SR))
    k_mul = math.exp(-1.0 / (curve * SR))
    k = 1.0
    for i in range(n):
        f = f1 + (f0 - f1) * k
        k *= k_mul
        ph += f * TABLE / SR
        while ph >= TABLE:
            ph -= TABLE
        g = amp if i > 40 else amp * i / 40
        out[i] = tb[int(ph)] * g
        amp *= amp_mul
    return end_fade(out)


def noise_burst(length, decay, seed, hp=0.0, lp=1.0, attack=0.0005):
    """Noise through a one-pole low pass (lp: 0..1) and high pass (hp: 0..1)."""
    rnd = Noise(seed)
    n = int(length * SR)
    out = [0.0] * n
    lo = 0.0
    hi_lo = 0.0
    amp = 1.0
    amp_mul = math.exp(-1.0 / (decay * SR))
    att = max(1, int(attack * SR))
    for i in range(n):
        x = rnd()
        lo += lp * (x - lo)
        hi_lo += hp * (lo - hi_lo)
        v = lo - hi_lo if hp else lo
        g = amp * (i / att if i < att else 1.0)
        out[i] = v * g
        amp *= amp_mul
    return end_fade(out)


def fm_bell(freq, length, decay, ratio=3.5, index=2.5, index_decay=0.15):
    n = int(length * SR)
    out = [0.0] * n
    amp = 1.0
    amp_mul = math.exp(-1.0 / (decay * SR))
    idx = index
    idx_mul = math.exp(-1.0 / (index_decay * SR))
    w = TAU * freq / SR
    wm = w * ratio
    for i in range(n):
        g = amp if i > 60 else amp * i / 60
        out[i] = math.sin(w * i + idx * math.sin(wm * i)) * g
        amp *= amp_mul
        idx *= idx_mul
    return end_fade(out)


def mix_into(buf, sig, start, gain=1.0, wrap=False):
    n = len(buf)
    start = int(round(start))
    if wrap:
        for i, v in enumerate(sig):
            buf[(start + i) % n] += v * gain
    else:
        end = min(n, start + len(sig))
        for i in range(max(0, start), end):
            buf[i] += sig[i - start] * gain


def lowpass(sig, a):
    out = [0.0] * len(sig)
    y = 0.0
    for i, v in enumerate(sig):
        y += a * (v - y)
        out[i] = y
    return out


def echo_loop(buf, delay, gain, passes=5):
    """Feedback echo on a looping buffer: the steady state of playing the
    loop over and over, so the echo of the last bars sounds at the start."""
    n = len(buf)
    dry = buf[:]
    y = buf[:]
    for _ in range(passes):
        for i in range(n):
            y[i] = dry[i] + gain * y[i - delay]
    return y


def echo(sig, delay, gain, tail):
    out = sig + [0.0] * tail
    for i in range(delay, len(out)):
        out[i] += gain * out[i - delay]
    return out


def fade(sig, fade_in=0.0, fade_out=0.0):
    n = len(sig)
    a = int(fade_in * SR)
    for i in range(min(a, n)):
        sig[i] *= i / a
    b = int(fade_out * SR)
    for i in range(min(b, n)):
        sig[n - 1 - i] *= i / b
    return sig


def trim_lead(sig, threshold=1e-3):
    for i, v in enumerate(sig):
        if abs(v) > threshold:
            return sig[max(0, i - 8):]
    return sig


def saturate(sig, drive=1.6):
    peak = max(abs(v) for v in sig) or 1.0
    k = math.tanh(drive)
    return [math.tanh(drive * v / peak) / k for v in sig]


def write(path, sig, peak_db):
    peak = max(abs(v) for v in sig) or 1.0
    g = 10 ** (peak_db / 20.0) / peak
    data = bytearray()
    for v in sig:
        s = int(round(v * g * 32767))
        data += struct.pack("<h", max(-32767, min(32767, s)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(data))


# ---------------------------------------------------------------- drums

def kick():
    return sweep(150, 48, 0.35, 0.12, curve=0.03)


def taiko():
    body = sweep(110, 62, 0.7, 0.22, curve=0.05)
    skin = noise_burst(0.08, 0.02, 7, lp=0.15)
    return [b + 0.35 * (skin[i] if i < len(skin) else 0.0) for i, b in enumerate(body)]


def snare():
    tone = sweep(260, 180, 0.15, 0.05, curve=0.02)
    hiss = noise_burst(0.22, 0.06, 11, hp=0.15, lp=0.7)
    return [0.5 * tone[i] + hiss[i] if i < len(tone) else hiss[i] for i in range(len(hiss))]


def hat(seed=23, length=0.06):
    return noise_burst(length, length / 3.0, seed, hp=0.55, lp=0.95)


def woodblock():
    a = voice(880, 0.08, SINE, decay=0.018)
    b = voice(1320, 0.08, SINE, decay=0.012)
    return [x + 0.5 * b[i] if i < len(b) else x for i, x in enumerate(a)]


# ---------------------------------------------------------------- music

def parse(line):
    """'A4:2 r:2 C5:4' -> [(freq or None, sixteenths)]"""
    out = []
    for tok in line.split():
        name, dur = tok.split(":")
        out.append((None if name == "r" else midi(name), int(dur)))
    return out


def opening():
    """Title music: 98 BPM, 12 bars, D major pentatonic; koto, flute, bass,
    a soft pad and light taiko. 98 BPM gives a whole number of samples per
    sixteenth (6750)."""
    six = 6750
    bar = 16 * six
    bars = 12
    n = bar * bars
    music = [0.0] * n
    lead = [0.0] * n

    chords = ["D", "Bm", "G", "A", "D", "Bm", "G", "A", "G", "A", "Bm", "A"]
    tones = {  # arpeggio notes (pentatonic-friendly) and bass root
        "D": (["D4", "A4", "D5", "F#5"], "D2"),
        "Bm": (["B3", "F#4", "B4", "D5"], "B1"),
        "G": (["G3", "D4", "G4", "B4"], "G1"),
        "A": (["A3", "E4", "A4", "B4"], "A1"),
    }
    melody = " ".join([
        "A4:4 B4:2 D5:2 E5:4 D5:2 B4:2",
        "D5:6 B4:2 A4:4 F#4:4",
        "B4:4 A4:2 B4:2 D5:4 E5:4",
        "E5:8 r:4 A4:2 B4:2",
        "D5:4 E5:2 F#5:2 A5:4 F#5:2 E5:2",
        "F#5:6 E5:2 D5:4 B4:4",
        "D5:4 B4:2 D5:2 E5:4 F#5:2 E5:2",
        "E5:12 r:4",
        "B5:4 A5:2 F#5:2 A5:4 B5:4",
        "A5:6 F#5:2 E5:8",
        "F#5:4 E5:2 D5:2 B4:4 D5:2 E5:2",
        "E5:4 F#5:2 E5:2 D5:4 B4:4",
    ])

    pattern = [0, 1, 2, 3, 2, 1, 2, 1]
    for b, ch in enumerate(chords):
        arp, root = tones[ch]
        start = b * bar
        for k, p in enumerate(pattern):
            f = midi(arp[p])
            accent = 1.0 if k % 2 == 0 else 0.75
            note = voice(f, 1.6, PLUCK_BRIGHT, PLUCK_SOFT, attack=0.002, decay=0.45, bright_decay=0.08)
            mix_into(music, note, start + k * 2 * six, 0.16 * accent, wrap=True)
        # bass: root on 1, fifth-ish push on the "and" of 2, root on 3
        fr = midi(root)
        for pos, mult, length in ((0, 1.0, 5), (6, 1.5, 2), (8, 1.0, 6), (14, 2.0, 2)):
            note = voice(fr * mult, length * six / SR + 0.08, BASS, attack=0.006, decay=0.5,
                         hold=length * six / SR, release=0.06)
            mix_into(music, note, start + pos * six, 0.42, wrap=True)
        # pad: soft sustained chord
        for name in arp[:3]:
            f = midi(name)
            for det in (0.997, 1.003):
                note = voice(f * det, 16 * six / SR + 0.4, PAD, attack=0.35, decay=6.0,
                             hold=16 * six / SR - 0.1, release=0.5)
                mix_into(music, note, start, 0.028, wrap=True)
        # percussion: taiko on 1 and 3 (double hit before the phrase turns), wood ticks
        mix_into(music, taiko(), start, 0.5, wrap=True)
        mix_into(music, taiko(), start + 8 * six, 0.32, wrap=True)
        if b % 4 == 3:
            mix_into(music, taiko(), start + 14 * six, 0.3, wrap=True)
        for pos in (4, 12):
            mix_into(music, woodblock(), start + pos * six, 0.16, wrap=True)
        for pos in range(2, 16, 4):
            mix_into(music, hat(31 + b, 0.05), start + pos * six, 0.06, wrap=True)

    t = 0
    prev = None
    for f, d in parse(melody):
        if f is not None:
            length = d * six / SR
            note = voice(f, length + 0.3, FLUTE, attack=0.04, decay=3.0, vib_depth=0.006,
                         vib_rate=5.2, vib_delay=0.18, glide_from=(f * 0.94 if prev is None or d >= 6 else None),
                         glide_time=0.06, hold=length - 0.02, release=0.12)
            breath = noise_burst(0.08, 0.03, 101 + t, hp=0.3, lp=0.6, attack=0.01)
            mix_into(lead, note, t * six, 0.34, wrap=True)
            mix_into(lead, breath, t * six, 0.05, wrap=True)
        prev = f
        t += d
    assert t == 16 * bars, t
    lead = echo_loop(lead, 3 * six, 0.28)
    return [m + l for m, l in zip(music, lead)]


def game():
    """Play music: 140 BPM (4725 samples per sixteenth), 24 bars in A minor
    pentatonic. Four bars of groove, an eight-bar tune, a higher eight-bar
    answer, and four bars of taiko that lead back to the groove."""
    six = 4725
    bar = 16 * six
    bars = 24
    n = bar * bars
    music = [0.0] * n
    lead = [0.0] * n

    cycle_a = ["Am", "F", "G", "Am"]
    cycle_b = ["Am", "F", "G", "Em"]
    chords = cycle_a + cycle_b + cycle_a + cycle_b + cycle_a + cycle_b
    tones = {
        "Am": (["A3", "C4", "E4", "A4"], "A1"),
        "F": (["F3", "A3", "C4", "E4"], "F1"),
        "G": (["G3", "D4", "G4", "A4"], "G1"),
        "Em": (["E3", "G3", "D4", "E4"], "E1"),
    }
    tune_a = [
        "A4:2 C5:2 D5:2 E5:4 D5:2 C5:2 A4:2",
        "C5:4 D5:2 C5:2 A4:4 G4:4",
        "G4:2 A4:2 C5:2 D5:4 E5:2 D5:2 C5:2",
        "A4:6 r:2 E5:2 G5:2 A5:4",
        "A5:4 G5:2 E5:2 G5:4 E5:2 D5:2",
        "C5:4 D5:2 E5:2 D5:4 C5:2 A4:2",
        "G4:2 A4:2 C5:2 D5:2 E5:2 G5:2 E5:2 D5:2",
        "E5:12 r:4",
    ]
    tune_b = [
        "E5:2 E5:2 A5:4 G5:2 A5:2 C6:4",
        "A5:4 G5:2 E5:2 D5:4 E5:4",
        "D5:2 D5:2 G5:4 E5:2 G5:2 A5:4",
        "E5:12 r:4",
        "C6:4 A5:2 G5:2 A5:4 E5:4",
        "G5:4 E5:2 D5:2 C5:4 D5:4",
        "E5:2 G5:2 E5:2 D5:2 C5:2 D5:2 E5:2 G5:2",
        "A5:8 G5:4 E5:4",
    ]
    melody = "r:64 " + " ".join(tune_a + tune_b) + " " + " ".join(t for t in tune_a[:3]) + " A4:16"

    arp_pattern = [0, 2, 1, 3, 2, 1, 3, 2, 0, 2, 1, 3, 2, 3, 1, 2]
    for b, ch in enumerate(chords):
        arp, root = tones[ch]
        start = b * bar
        section = 0 if b < 4 else (1 if b < 12 else (2 if b < 20 else 3))
        # koto arpeggio in sixteenths, a little louder in the groove bars
        for k, p in enumerate(arp_pattern):
            f = midi(arp[p]) * 2
            acc = (1.0 if k % 4 == 0 else 0.7) * (1.2 if section in (0, 3) else 0.9)
            note = voice(f, 0.5, PLUCK_BRIGHT, PLUCK_SOFT, attack=0.002, decay=0.14, bright_decay=0.04)
            mix_into(music, note, start + k * six, 0.085 * acc, wrap=True)
        # driving bass in eighths, octave bounce
        fr = midi(root)
        for k in range(8):
            mult = 2.0 if k % 2 else 1.0
            if k == 7 and b % 4 == 3:
                mult = 1.5
            note = voice(fr * mult, 2 * six / SR, BASS, PULSE, attack=0.004, decay=0.22,
                         bright_decay=0.05, hold=2 * six / SR - 0.03, release=0.02)
            mix_into(music, note, start + k * 2 * six, 0.36, wrap=True)
        # drums
        for pos in (0, 8):
            mix_into(music, kick(), start + pos * six, 0.75, wrap=True)
        if section != 0 or b % 2 == 1:
            mix_into(music, kick(), start + 10 * six, 0.5, wrap=True)
        for pos in (4, 12):
            mix_into(music, snare(), start + pos * six, 0.4, wrap=True)
        for k in range(8):
            mix_into(music, hat(41 + k, 0.05 if k % 2 else 0.03), start + (2 * k + 1) * six, 0.16, wrap=True)
        if section == 3 or b % 4 == 3:
            # taiko roll into the next phrase
            for pos, g in ((8, 0.45), (11, 0.4), (12, 0.5), (14, 0.55), (15, 0.6)):
                if section == 3 or pos >= 12:
                    mix_into(music, taiko(), start + pos * six, g, wrap=True)
        if section == 3:
            mix_into(music, taiko(), start, 0.7, wrap=True)
            mix_into(music, woodblock(), start + 6 * six, 0.25, wrap=True)

    t = 0
    for f, d in parse(melody):
        if f is not None:
            length = d * six / SR
            note = voice(f, length + 0.25, PULSE, FLUTE, attack=0.008, decay=1.2, bright_decay=0.12,
                         vib_depth=0.005, vib_rate=6.0, vib_delay=0.2, hold=length - 0.03, release=0.08)
            pluck = voice(f * 2, 0.4, PLUCK_BRIGHT, PLUCK_SOFT, attack=0.001, decay=0.12, bright_decay=0.03)
            mix_into(lead, note, t * six, 0.36, wrap=True)
            mix_into(lead, pluck, t * six, 0.1, wrap=True)
        t += d
    assert t == 16 * bars, t
    lead = echo_loop(lead, 3 * six, 0.25)
    return [m + l for m, l in zip(music, lead)]


# ---------------------------------------------------------------- effects

def shot():
    # bow string twang: a low plucked string with a quick pitch drop
    twang = voice(196, 0.3, PLUCK_BRIGHT, PLUCK_SOFT, attack=0.001, decay=0.07, bright_decay=0.02,
                  glide_from=330, glide_time=0.02)
    # whoosh: band of noise that swells and fades
    rnd = Noise(5)
    n = int(0.3 * SR)
    whoosh = [0.0] * n
    lo = hi = 0.0
    for i in range(n):
        t = i / n
        a = 0.03 + 0.16 * t  # the band opens as the arrow leaves
        lo += a * (rnd() - lo)
        hi += 0.08 * (lo - hi)
        env = math.sin(math.pi * min(1.0, t * 1.3)) ** 2 if t < 0.77 else 0.0
        whoosh[i] = (lo - hi) * env
    out = [0.0] * n
    mix_into(out, twang, 0, 0.9)
    mix_into(out, whoosh, int(0.015 * SR), 2.2)
    return fade(out, 0, 0.02)


HIT_NOTES = ["E5", "G5", "A5", "C6"]


def hit(level):
    """level 0..3: the combo series, each a step higher and brighter."""
    n = int(0.3 * SR)
    out = [0.0] * n
    thud = noise_burst(0.06, 0.012, 61, lp=0.25)
    mix_into(out, thud, 0, 0.8)
    knock = sweep(420, 180, 0.08, 0.03, curve=0.01)
    mix_into(out, knock, 0, 0.5)
    f = midi(HIT_NOTES[level])
    bell = fm_bell(f, 0.29, 0.09 + 0.015 * level, ratio=2.0, index=1.2 + 0.6 * level, index_decay=0.06)
    mix_into(out, bell, int(0.004 * SR), 0.7)
    fifth = fm_bell(f * 1.5, 0.25, 0.06 + 0.01 * level, ratio=2.0, index=0.5 + 0.4 * level)
    mix_into(out, fifth, int(0.03 * SR), 0.15 + 0.1 * level)
    if level >= 2:
        spark = fm_bell(f * 2, 0.2, 0.05, ratio=3.0, index=1.0)
        mix_into(out, spark, int(0.05 * SR), 0.12 * level)
    return fade(out, 0, 0.03)


def miss():
    n = int(0.5 * SR)
    out = [0.0] * n
    a = sweep(330, 220, 0.2, 0.2, tb=PULSE, curve=0.08)
    b = sweep(220, 90, 0.3, 0.16, tb=PULSE, curve=0.12)
    mix_into(out, fade(a, 0.004, 0.02), 0, 0.8)
    mix_into(out, fade(b, 0.004, 0.05), int(0.19 * SR), 0.9)
    return fade(lowpass(out, 0.35), 0, 0.03)


def lvup():
    n = int(0.6 * SR)
    out = [0.0] * n
    for k, name in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        f = midi(name)
        note = voice(f, 0.6 - k * 0.06, PULSE, FLUTE, attack=0.003, decay=0.18 + 0.05 * k, bright_decay=0.05)
        mix_into(out, note, k * 0.06 * SR, 0.5)
        mix_into(out, fm_bell(f * 2, 0.3, 0.08, ratio=3.0, index=1.0), k * 0.06 * SR, 0.12)
    return fade(out, 0, 0.05)


def ring():
    n = int(0.5 * SR)
    out = [0.0] * n
    for delay, name, g in ((0.0, "G6", 0.55), (0.05, "D7", 0.4), (0.1, "G7", 0.22)):
        f = midi(name)
        mix_into(out, fm_bell(f, 0.5 - delay, 0.16, ratio=3.5, index=1.6, index_decay=0.1), delay * SR, g)
    shimmer = noise_burst(0.3, 0.08, 77, hp=0.7, lp=0.98)
    mix_into(out, shimmer, 0, 0.08)
    return fade(out, 0, 0.06)


def button():
    n = int(0.06 * SR)
    out = [0.0] * n
    mix_into(out, voice(1760, 0.06, SINE, decay=0.012, attack=0.0005), 0, 0.8)
    mix_into(out, voice(2640, 0.06, SINE, decay=0.006, attack=0.0005), 0, 0.3)
    mix_into(out, noise_burst(0.006, 0.0015, 3, hp=0.5), 0, 0.3)
    return fade(out, 0, 0.01)


def gameover():
    """A slow falling phrase in the in-scale, ending on a low bell: ~3 s."""
    n = int(3.0 * SR)
    out = [0.0] * n
    phrase = [("E5", 0.0), ("D5", 0.32), ("Bb4", 0.64), ("A4", 0.96), ("F4", 1.4), ("E4", 1.7)]
    for name, at in phrase:
        f = midi(name)
        note = voice(f, 1.4, PLUCK_BRIGHT, PLUCK_SOFT, attack=0.002, decay=0.5, bright_decay=0.06,
                     glide_from=f * 1.03, glide_time=0.04)
        mix_into(out, note, at * SR, 0.45)
        flute = voice(f, 0.45, FLUTE, attack=0.03, decay=1.0, hold=0.3, release=0.12, vib_depth=0.006)
        mix_into(out, flute, at * SR, 0.2)
    for name in ("A2", "E3"):
        mix_into(out, voice(midi(name), 1.3, BASS, attack=0.01, decay=0.6), 1.7 * SR, 0.35)
    mix_into(out, taiko(), 1.7 * SR, 0.5)
    mix_into(out, fm_bell(midi("A3"), 1.3, 0.45, ratio=3.5, index=1.4, index_decay=0.3), 1.7 * SR, 0.3)
    return fade(out, 0, 0.4)


def gameclear():
    """A bright rising fanfare that lands on a ringing major chord: ~3.5 s."""
    n = int(3.5 * SR)
    out = [0.0] * n
    run = ["D5", "E5", "F#5", "A5", "B5", "D6"]
    for k, name in enumerate(run):
        f = midi(name)
        at = k * 0.11
        mix_into(out, voice(f, 0.5, PULSE, FLUTE, attack=0.003, decay=0.25, bright_decay=0.05), at * SR, 0.35)
        mix_into(out, voice(f / 2, 0.5, PLUCK_BRIGHT, PLUCK_SOFT, attack=0.002, decay=0.2), at * SR, 0.25)
    mix_into(out, taiko(), 0.0, 0.4)
    for at in (0.44, 0.55):
        mix_into(out, taiko(), at * SR, 0.4)
    land = 0.7
    for name, g in (("D4", 0.3), ("F#4", 0.25), ("A4", 0.25), ("D5", 0.3), ("A5", 0.18)):
        f = midi(name)
        note = voice(f, 2.8, PULSE, FLUTE, attack=0.01, decay=1.6, bright_decay=0.2, vib_depth=0.004,
                     vib_delay=0.3, hold=2.0, release=0.7)
        mix_into(out, note, land * SR, g)
    mix_into(out, voice(midi("D2"), 2.7, BASS, attack=0.01, decay=1.0), land * SR, 0.5)
    mix_into(out, fm_bell(midi("D6"), 2.6, 0.6, ratio=3.5, index=1.2), land * SR, 0.25)
    mix_into(out, fm_bell(midi("A6"), 2.4, 0.5, ratio=3.5, index=1.0), (land + 0.12) * SR, 0.15)
    mix_into(out, taiko(), land * SR, 0.7)
    mix_into(out, snare(), land * SR, 0.3)
    for k in range(6):
        mix_into(out, hat(90 + k, 0.08), (land + 0.15 * k) * SR, 0.15 - 0.02 * k)
    return fade(out, 0, 0.6)


EFFECTS = {
    "shot": shot,
    "hit1": lambda: hit(0),
    "hit2": lambda: hit(1),
    "hit3": lambda: hit(2),
    "hit4": lambda: hit(3),
    "miss": miss,
    "lvup": lvup,
    "ring": ring,
    "button": button,
    "gameover": gameover,
    "gameclear": gameclear,
}


# Peak of each file in dBFS. The game plays them at full volume and adds them
# up, so these levels are the mix: the game music sits well under the effects
# it accompanies, and the loudest moment the game can make (the game music
# with four combo hits, a shot and a level-up starting together) still stays
# under full scale. docs/art.md gives the reasons.
LEVELS = {
    "game": -22.0,
    "opening": -16.0,
    "shot": -9.0,
    "hit1": -14.0,
    "hit2": -14.0,
    "hit3": -14.0,
    "hit4": -14.0,
    "miss": -10.0,
    "lvup": -9.0,
    "ring": -10.0,
    "button": -12.0,
    "gameover": -10.0,
    "gameclear": -10.0,
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: synth.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in EFFECTS.items():
        write(os.path.join(out, name + ".wav"), trim_lead(make()), LEVELS[name])
    write(os.path.join(out, "opening.wav"), saturate(opening(), 1.2), LEVELS["opening"])
    write(os.path.join(out, "game.wav"), saturate(game(), 1.8), LEVELS["game"])


if __name__ == "__main__":
    main()
