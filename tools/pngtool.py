#!/usr/bin/env python3
"""Tiny PNG reader/writer (stdlib only) used by the asset generator and its check.

read_png(path) -> (width, height, rows) where rows is a list of bytearrays of RGBA pixels.
icon(dst, srcs) writes a Windows icon of the square PNGs srcs.
write_png(path, width, height, rows) writes an 8-bit RGBA PNG with only the
IHDR, IDAT and IEND chunks, so the bytes depend on the pixels alone.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_header(path):
    """Return (width, height, bit_depth, colour_type) of a PNG file."""
    with open(path, "rb") as f:
        data = f.read(64)
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            return w, h, depth, ctype
    raise ValueError("no IHDR")


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    idat = b""
    w = h = None
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            w, h, depth, ctype, _comp, _filt, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB/RGBA non-interlaced PNGs are handled")
        elif kind == b"IDAT":
            idat += body
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(h):
        ftype = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
        rows.append(line)
        prev = line
    if bpp == 3:
        rgba = []
        for line in rows:
            out = bytearray()
            for i in range(0, len(line), 3):
                out += line[i:i + 3] + b"\xff"
            rgba.append(out)
        rows = rgba
    return w, h, rows


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_png(path, w, h, rows):
    out = bytearray()
    prev = bytearray(w * 4)
    for line in rows:
        # filter "up" when it helps, else none: simple and deterministic
        up = bytearray((line[i] - prev[i]) & 255 for i in range(len(line)))
        cost_none = sum(v if v < 128 else 256 - v for v in line)
        cost_up = sum(v if v < 128 else 256 - v for v in up)
        if cost_up < cost_none:
            out += b"\x02" + up
        else:
            out += b"\x00" + line
        prev = line
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    data = SIGNATURE + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", zlib.compress(bytes(out), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def clean(src, dst, opaque=False):
    """Re-encode src as a plain RGBA PNG at dst; fully transparent pixels get
    zero colour so hidden colour noise does not leak into the file."""
    w, h, rows = read_png(src)
    for line in rows:
        for i in range(0, len(line), 4):
            if opaque:
                line[i + 3] = 255
            elif line[i + 3] == 0:
                line[i:i + 3] = b"\0\0\0"
    write_png(dst, w, h, rows)


def icon(dst, srcs):
    """Write a Windows icon holding the square PNGs srcs whole, one size each
    (stored as PNG, which every Windows since Vista reads)."""
    images = [open(src, "rb").read() for src in srcs]
    sizes = [read_header(src)[0] for src in srcs]
    offset = 6 + 16 * len(images)
    data = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        # A size of 256 is written as 0.
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(dst, "wb") as f:
        f.write(data + b"".join(images))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "clean":
        clean(sys.argv[2], sys.argv[3], opaque=len(sys.argv) > 4 and sys.argv[4] == "opaque")
    elif len(sys.argv) >= 4 and sys.argv[1] == "icon":
        icon(sys.argv[2], sys.argv[3:])
    else:
        sys.exit("usage: pngtool.py clean SRC DST [opaque] | pngtool.py icon DST.ico SRC.png...")
