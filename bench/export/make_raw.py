#!/usr/bin/python3
"""Writes a picture (binary PPM or PGM) as the raw scan file a scan of the
given mode leaves behind: colour as rows of a red, a green and a blue plane,
gray as one 8-bit level index per pixel (256 levels), black and white as one
byte 0 or 1 per pixel (a plain threshold at the middle).

usage: make_raw.py color|gray|bw PICTURE RAW
"""
import struct
import sys


def read_pnm(name):
    data = open(name, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
        elif data[pos:pos + 1].isspace():
            pos += 1
        else:
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
    magic, w, h, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic not in (b'P5', b'P6') or maxval != 255:
        sys.exit('%s: not a binary 8-bit PPM or PGM file' % name)
    channels = 3 if magic == b'P6' else 1
    pixels = data[pos + 1:pos + 1 + w * h * channels]
    return w, h, channels, pixels


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ('color', 'gray', 'bw'):
        sys.exit(__doc__)
    mode, picture, raw = sys.argv[1:]
    w, h, channels, px = read_pnm(picture)
    if mode == 'color':
        if channels != 3:
            sys.exit('a colour scan needs a PPM picture')
        rows = bytearray()
        for y in range(h):
            row = px[3 * w * y:3 * w * (y + 1)]
            rows += row[0::3] + row[1::3] + row[2::3]
        cls, planar, bits, size = 0, 1, 24, 3 * w * h
    else:
        gray = px if channels == 1 else bytes(
            (30 * px[i] + 59 * px[i + 1] + 11 * px[i + 2]) // 100 for i in range(0, len(px), 3))
        rows = gray if mode == 'gray' else bytes(1 if v >= 128 else 0 for v in gray)
        cls, planar = 1, 0
        bits, size = (8, w * h) if mode == 'gray' else (1, (w + 7) // 8 * h)
    levels = 256 if mode != 'bw' else 2
    hdr = b'PXF\0\0\0' + struct.pack('<HHHHHI', 256, 64, 1, 64, 0, 0) + b'\xff' * 44
    desc = struct.pack('<HHHBBHHHHHBBHBBIH16sHHBHBIIII', 1, 128, cls, 0, 0, planar, 0, 0, w, h,
                       bits, 1, levels, 0, 0, size, 0, b'', 256, 24, 0, 0, 0, 960, 192, 0, 0)
    desc += b'\xff' * 58
    level_map = bytes(range(256)) + bytes(512)
    assert len(hdr) == 64 and len(desc) == 128
    with open(raw, 'wb') as out:
        out.write(hdr + desc + level_map + bytes(rows))


main()
