#!/usr/bin/env python3
"""Checks the game's mix in audio captured by SDL's disk driver (raw signed
16-bit little-endian mono at 44100 Hz): no sample clipped at full scale, and
no click, a step from one sample to the next far larger than the steps
around it. Where a sound starts or stops out of silence (the game starting,
a pause, a mute) the step into or out of the silence is the first or last
sample itself, and is held to the steps of the millisecond beside it.
Usage: mix_check.py CAPTURE"""
import array
import os
import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from music_resume import RATE, captured, fail  # noqa: E402

NEAR = RATE // 1000      # samples on each side that a step is judged against
SILENCE = RATE // 100    # zero samples in a row that make a silence
CLICK_RATIO = 4          # a step this many times the largest near it is a click
FLOOR = 256              # steps this small are never heard as clicks


def silences(samples):
    """(first, end) of every run of at least SILENCE zero samples."""
    runs = []
    start = None
    for at, value in enumerate(samples):
        if value == 0:
            if start is None:
                start = at
        else:
            if start is not None and at - start >= SILENCE:
                runs.append((start, at))
            start = None
    if start is not None and len(samples) - start >= SILENCE:
        runs.append((start, len(samples)))
    return runs


def main():
    samples = captured(sys.argv[1])
    heard = sum(1 for v in samples if v != 0)
    print(f"{len(samples) / RATE:.1f} s captured, {heard / RATE:.1f} s of it sound")

    clipped = sum(1 for v in samples if v >= 32767 or v <= -32767)
    peak = max(abs(v) for v in samples)
    print(f"peak {peak} of 32767, {clipped} clipped samples")

    steps = array.array("i", (abs(samples[i] - samples[i - 1]) for i in range(1, len(samples))))
    steps.insert(0, abs(samples[0]))
    clicks = []
    for at, step in enumerate(steps):
        if step <= FLOOR:
            continue
        around = max(max(steps[max(0, at - NEAR):at], default=0), max(steps[at + 1:at + 1 + NEAR], default=0))
        if step > CLICK_RATIO * around:
            clicks.append((at, step, around))
    print(f"largest step {max(steps)}")

    edges = []
    for first, end in silences(samples):
        if first > 0:
            edges.append(("stop", first, abs(samples[first - 1]), max(steps[max(1, first - NEAR):first], default=0)))
        if end < len(samples):
            edges.append(("start", end, abs(samples[end]), max(steps[end + 1:end + 1 + NEAR], default=0)))
    for kind, at, step, near in edges:
        print(f"  {kind} at {at / RATE:7.3f} s: step {step}, steps beside it up to {near}")
    rough = [(kind, at, step, near) for kind, at, step, near in edges if step > max(near, FLOOR)]

    if clipped:
        fail(f"{clipped} samples clipped")
    if rough:
        fail("clicks where sound meets silence: " +
             ", ".join(f"{kind} at {at / RATE:.3f} s (step {step}, beside it {near})" for kind, at, step, near in rough))
    if clicks:
        fail("clicks: " + ", ".join(f"{at / RATE:.3f} s (step {step}, around it {around})"
                                    for at, step, around in clicks[:10]))
    print(f"{len(edges)} starts and stops out of silence, no clipping, no click")


if __name__ == "__main__":
    main()
