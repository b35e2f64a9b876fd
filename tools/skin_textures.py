#!/usr/bin/env python3
"""Writes the truck skin pictures (assets/textures/skins/*.png).

Each is a 64 x 64 picture, white where the truck's own body colour shows and darker where the
pattern lies: the body material multiplies its colour by the texture, so one picture dresses
every truck in its own colour. Run it again after changing a pattern; the output is the same
on every machine.
"""
import math
import os
import struct
import zlib

SIZE = 64
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "textures", "skins")


def png(path, pixel):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # no filter
        for x in range(SIZE):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def grey(v):
    v = max(0, min(255, int(v)))
    return (v, v, v)


def stripes(x, y):
    # Two bold racing bands along the body.
    return grey(60) if 20 <= y < 28 or 36 <= y < 44 else grey(255)


def checker(x, y):
    return grey(70) if ((x // 8) + (y // 8)) % 2 else grey(255)


def camo(x, y):
    # Soft blotches from a few overlapping waves, cut into three tones.
    v = math.sin(x * 0.23) + math.sin(y * 0.19 + 1.3) + math.sin((x + y) * 0.11 + 0.7)
    return grey(255 if v > 0.6 else 165 if v > -0.6 else 95)


def chevrons(x, y):
    return grey(75) if (abs(x - 32) + y) % 24 < 8 else grey(255)


def dirt(x, y):
    # Mud splashes heavier towards the bottom of each face.
    v = math.sin(x * 0.71 + y * 0.37) * math.sin(y * 0.53 - x * 0.29) + y / SIZE
    return grey(120 if v > 0.75 else 190 if v > 0.35 else 240)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixel in [("stripes", stripes), ("checker", checker), ("camo", camo),
                        ("chevrons", chevrons), ("dirt", dirt)]:
        png(os.path.join(OUT, name + ".png"), pixel)


if __name__ == "__main__":
    main()
