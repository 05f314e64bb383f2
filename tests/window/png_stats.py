#!/usr/bin/env python3
"""Prints facts about a PNG the game wrote, for the window tests: its size, how many
distinct colours it has, and how many pixels fall in a colour box.

  png_stats.py FILE [--box R0 R1 G0 G1 B0 B1 | --redder N] [--region X0 Y0 X1 Y1]

--redder N counts the pixels whose red exceeds both green and blue by at least N.

Reads 8-bit RGB or RGBA, non-interlaced PNG (what stb_image_write writes) with the standard
library only."""
import argparse
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError("unsupported PNG layout")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--box", type=int, nargs=6)
    parser.add_argument("--redder", type=int)
    parser.add_argument("--region", type=int, nargs=4)
    args = parser.parse_args()
    width, height, channels, rows = read_png(args.file)
    x0, y0, x1, y1 = args.region or (0, 0, width, height)
    colours, inside = set(), 0
    for y in range(max(0, y0), min(height, y1)):
        row = rows[y]
        for x in range(max(0, x0), min(width, x1)):
            r, g, b = row[x * channels], row[x * channels + 1], row[x * channels + 2]
            colours.add((r >> 2, g >> 2, b >> 2))
            if args.box and args.box[0] <= r <= args.box[1] and args.box[2] <= g <= args.box[3] \
                    and args.box[4] <= b <= args.box[5]:
                inside += 1
            if args.redder is not None and r - max(g, b) >= args.redder:
                inside += 1
    print(f"{width} {height} {len(colours)} {inside}")


if __name__ == "__main__":
    sys.exit(main())
