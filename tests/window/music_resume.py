#!/usr/bin/env python3
"""Follows a piece of music through a pause or a mute in audio captured by SDL's disk
driver (raw signed 16-bit little-endian mono at 44100 Hz, as the game opens
its audio). The music is mixed at full volume, so stretches of the capture
equal stretches of the music file up to the rounding of the mix, a unit or
two per sample, except for the few milliseconds over which the game fades
the music in where it starts or goes on.

Checks that the music plays from its beginning, falls silent for the pause and
goes on from where it stopped; or, muted, falls silent and comes back where it
would have been had it been heard all along. Usage:
music_resume.py CAPTURE MUSIC_WAV MIN_SILENT_SECONDS [muted]"""
import array
import sys
import wave

RATE = 44100
WINDOW = 4096          # samples; long enough to be found only where it belongs
TOLERANCE = 0.75       # seconds between where the music stopped and went on
ROUNDING = 8           # the largest difference per sample that still matches
FADE = RATE * 5 // 1000  # samples over which the music fades in


def fail(message):
    sys.exit("FAIL: " + message)


def seconds(samples):
    return samples / RATE


def captured(path):
    data = open(path, "rb").read()
    if len(data) < 2 * RATE:
        fail(f"the captured audio holds {len(data)} bytes, less than a second")
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def music(path):
    with wave.open(path) as sound:
        if sound.getsampwidth() != 2 or sound.getframerate() != RATE:
            fail(f"{path} is not 16-bit at {RATE} Hz")
        channels = sound.getnchannels()
        samples = array.array("h")
        samples.frombytes(sound.readframes(sound.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return samples[0::channels]


def close(a, b):
    return abs(a - b) <= ROUNDING


def find_all(haystack, needle):
    """Sample offsets at which needle occurs in haystack."""
    first, second = needle[0], needle[1]
    candidates = [
        at
        for at, (a, b) in enumerate(zip(haystack, haystack[1 : len(haystack) - len(needle) + 2]))
        if close(a, first) and close(b, second)
    ]
    return [at for at in candidates if matching_run(haystack[at : at + len(needle)], needle) == len(needle)]


def matching_run(heard, expected):
    """How many samples from the start of heard match expected."""
    run = 0
    for a, b in zip(heard, expected):
        if not close(a, b):
            break
        run += 1
    return run


def main():
    capture = captured(sys.argv[1])
    game = music(sys.argv[2])
    min_pause = float(sys.argv[3])
    muted = sys.argv[4:] == ["muted"]

    starts = find_all(capture, game[FADE:FADE + WINDOW])
    if not starts:
        fail("the beginning of the music is nowhere in the capture")
    start = starts[0] - FADE
    played = FADE + matching_run(capture[start + FADE:], game[FADE:])
    stop = start + played
    print(f"music from {seconds(start):.2f} s of the capture, "
          f"stopped after {seconds(played):.2f} s")
    if seconds(played) < 2 * TOLERANCE:
        fail(f"the music played {seconds(played):.2f} s only before it stopped, "
             "too short to tell going on from starting again")

    silent = stop
    while silent < stop + 2 * FADE and any(capture[silent : silent + FADE]):
        silent += 1  # the fade out
    resume = silent
    while resume < len(capture) and capture[resume] == 0:
        resume += 1
    pause = seconds(resume - silent)
    print(f"silence for {pause:.2f} s")
    if pause < min_pause:
        fail(f"the pause was silent for {pause:.2f} s only, expected at least {min_pause} s")
    if len(capture) - resume < FADE + WINDOW:
        fail("nothing was heard after the pause")

    offsets = find_all(game, capture[resume + FADE : resume + FADE + WINDOW])
    if not offsets:
        fail(f"what plays after the silence ({seconds(resume):.2f} s) is not the music")
    # Muted music plays on unheard; paused music stands still.
    expected = (played + resume - stop) % len(game) if muted else played
    went_on = min(offsets, key=lambda offset: abs(offset - expected)) - FADE
    print(f"after the silence the music goes on at {seconds(went_on):.2f} s of {sys.argv[2]}")
    if abs(seconds(went_on - expected)) > TOLERANCE:
        fail(f"the music went on at {seconds(went_on):.2f} s, "
             f"but it had stopped at {seconds(played):.2f} s and should go on at {seconds(expected):.2f} s")
    again = FADE + matching_run(capture[resume + FADE:], game[went_on + FADE:])
    if seconds(again) < 1 and resume + again < len(capture):
        fail(f"the resumed music broke off after {seconds(again):.2f} s")
    print("the music went on where it should")


if __name__ == "__main__":
    main()
