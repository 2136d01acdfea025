#!/usr/bin/env python3
"""Re-encodes screenshots smaller: drops an alpha channel that is fully opaque, picks each row's
PNG filter by the usual smallest-sum rule and compresses at zlib's best level. Pure Python (no
imaging library): python3 tools/screenshots/shrink_png.py docs/screenshots/*.png"""
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        yield kind, data[pos + 8:pos + 8 + n]
        pos += 12 + n


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, w, h, bpp):
    stride = w * bpp
    out = bytearray(stride * h)
    prev = bytearray(stride)
    pos = 0
    for y in range(h):
        f = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + paeth(left, prev[i], up_left)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def refilter(pixels, w, h, bpp):
    stride = w * bpp
    out = bytearray()
    prev = bytes(stride)
    for y in range(h):
        line = pixels[y * stride:(y + 1) * stride]
        cands = []
        sub = bytes((line[i] - (line[i - bpp] if i >= bpp else 0)) & 255 for i in range(stride))
        up = bytes((line[i] - prev[i]) & 255 for i in range(stride))
        pae = bytes((line[i] - paeth(line[i - bpp] if i >= bpp else 0, prev[i], prev[i - bpp] if i >= bpp else 0)) & 255
                    for i in range(stride))
        for f, data in ((0, bytes(line)), (1, sub), (2, up), (4, pae)):
            cands.append((sum(b if b < 128 else 256 - b for b in data), f, data))
        _, f, data = min(cands)
        out.append(f)
        out += data
        prev = line
    return bytes(out)


def shrink(path):
    data = open(path, "rb").read()
    ihdr, idat = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            ihdr = body
        elif kind == b"IDAT":
            idat += body
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
    if depth != 8 or interlace or ctype not in (2, 6):
        return
    bpp = 4 if ctype == 6 else 3
    px = unfilter(zlib.decompress(idat), w, h, bpp)
    if bpp == 4 and all(a == 255 for a in px[3::4]):
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = px[0::4], px[1::4], px[2::4]
        px, bpp, ctype = rgb, 3, 2
    body = zlib.compress(refilter(px, w, h, bpp), 9)

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, ctype, 0, 0, 0)) + \
        chunk(b"IDAT", body) + chunk(b"IEND", b"")
    if len(png) < len(data):
        open(path, "wb").write(png)
    print(f"{path}: {len(data)} -> {min(len(png), len(data))} bytes")


if __name__ == "__main__":
    for p in sys.argv[1:]:
        shrink(p)
