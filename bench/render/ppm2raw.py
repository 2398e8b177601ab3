#!/usr/bin/env python3
"""Writes a picture as the raw scan file a scan of it would leave.

    ppm2raw.py IN.ppm|IN.pgm OUT.pxf [--mode color|gray|optgray|bw] [--levels N]

A PPM (P6) becomes a 24-bit scan, each line stored as a red, a green and a
blue plane (colour and optimised gray); a PGM (P5) becomes a gray scan
(each sample through the level map of N levels) or a black-and-white one
(1 where the sample is 128 or more). The header, the descriptor and the
level-map table are those the scanning program writes.
"""
import argparse
import struct
import sys


def read_pnm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    magic, w, h, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic not in (b"P5", b"P6") or maxval != 255:
        sys.exit(f"{path}: only 8-bit P5 and P6 files")
    channels = 3 if magic == b"P6" else 1
    pixels = data[pos + 1:pos + 1 + w * h * channels]
    if len(pixels) != w * h * channels:
        sys.exit(f"{path}: too short")
    return w, h, channels, pixels


def level_map(levels):
    import array
    step = array.array("f", [256.0 / levels])[0]  # single precision
    out = []
    for s in range(256):
        v = array.array("f", [s / step])[0]
        out.append(min(255, int(v)))
    return bytes(out)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("src")
    p.add_argument("dst")
    p.add_argument("--mode", choices=["color", "gray", "optgray", "bw"])
    p.add_argument("--levels", type=int, default=256)
    a = p.parse_args()
    w, h, channels, pixels = read_pnm(a.src)
    mode = a.mode or ("color" if channels == 3 else "gray")
    colour = mode in ("color", "optgray")
    if colour != (channels == 3):
        sys.exit(f"--mode {mode} needs a {'PPM' if colour else 'PGM'} picture")

    table = level_map(a.levels)
    if colour:
        data = bytearray()
        for y in range(h):
            line = pixels[3 * w * y:3 * w * (y + 1)]
            data += line[0::3] + line[1::3] + line[2::3]
    elif mode == "gray":
        data = pixels.translate(table)
    else:
        data = bytes(1 if v >= 128 else 0 for v in pixels)

    header = b"PXF\0\0\0" + struct.pack("<HHHHHI", 256, 64, 1, 64, 0, 0) + b"\xff" * 44
    image_class = 0 if mode == "color" else 1
    bits = 24 if colour else (1 if mode == "bw" else 8)
    size = w * h * 3 if colour else ((w - 1) // 8 + 1) * h if mode == "bw" else w * h
    desc = struct.pack("<HHHBBHHHHHBBHBBIH16sHHBHBIIII", 1, 128, image_class, 0, 0,
                       1 if colour else 0, 0, 0, w, h, bits, 1, a.levels, 0, 0, size, 0,
                       b"", 256, 0, 0, 0, 0, 960, 192, 0, 0) + b"\xff" * 58
    assert len(header) == 64 and len(desc) == 128
    with open(a.dst, "wb") as f:
        f.write(header + desc + table + bytes(512) + bytes(data))


if __name__ == "__main__":
    main()
