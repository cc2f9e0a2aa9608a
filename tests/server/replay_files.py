"""Replay files for the server's tests: the recorded corpus, and files made
from it, same games in other bytes and forgeries.

The file: a 29-byte header, runs of frames, then score (i32), frames (u32)
and checksum (u32), little-endian. A run is a code byte (buttons, bit 4 a
mouse move, the top two bits its length less one, 3: a number follows with
the length less 4), then the move as two numbers when the mouse moved."""
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent.parent / "replays"
HEADER = 29
RESULT = 12
MOVED = 16
LONGEST_GAME_FRAMES = 4 * 60 * 60 * 60


def corpus():
    """{name: bytes} of every recorded game."""
    return {path.stem: path.read_bytes() for path in sorted(CORPUS.glob("*.nrp"))}


def expected(name):
    """(mode, score) kept beside a recorded game."""
    mode, score = (CORPUS / f"{name}.expected").read_text().split()[:2]
    return mode, int(score)


def _number(data, place):
    value, shift = 0, 0
    while True:
        byte = data[place]
        place += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, place


def _put_number(value):
    out = bytearray()
    while value >= 0x80:
        out.append(value & 0x7F | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def runs(data):
    """The runs of frames: [(code without length, length, move bytes)]."""
    found, place, end = [], HEADER, len(data) - RESULT
    while place < end:
        code = data[place]
        place += 1
        length = (code >> 6) + 1
        if length == 4:
            more, place = _number(data, place)
            length += more
        start = place
        if code & MOVED:
            _, place = _number(data, place)
            _, place = _number(data, place)
        found.append((code & 0x3F, length, data[start:place]))
    return found


def _encode_run(code, length, move):
    if length >= 4:
        return bytes([code | 3 << 6]) + _put_number(length - 4) + move
    return bytes([code | (length - 1) << 6]) + move


def same_game(data, variant):
    """The same game in other bytes: one run cut in two, which plays alike.
    Each variant number from 1 to variants(data) gives another file."""
    coded = runs(data)
    cuts = [(index, at) for index, (_, length, _) in enumerate(coded) for at in range(1, length)]
    index, at = cuts[variant - 1]
    out = bytearray(data[:HEADER])
    for place, (code, length, move) in enumerate(coded):
        if place == index:
            out += _encode_run(code, at, move) + _encode_run(code, length - at, move)
        else:
            out += _encode_run(code, length, move)
    return bytes(out + data[-RESULT:])


def variants(data):
    return sum(length - 1 for _, length, _ in runs(data))


def with_field(data, offset, fmt, *values):
    """The file with one field of the header (offset from the start) or the
    result (negative offset) overwritten."""
    out = bytearray(data)
    struct.pack_into(fmt, out, offset % len(data), *values)
    return bytes(out)


def longest_game(data):
    """A file whose few bytes stand for a game as long as a replay may be:
    one run of idle frames, claiming it ends there."""
    inputs = _encode_run(0, LONGEST_GAME_FRAMES, b"")
    return data[:HEADER] + inputs + struct.pack("<iII", 0, LONGEST_GAME_FRAMES, 0)
