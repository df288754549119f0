#!/usr/bin/env python3
"""Writes the edition logo's curved glyph (a wisp with a curled hollow) in JUCE's
binary path format, as juce::Path::loadPathFromStream reads it: one command byte
('n' non-zero winding, 'm' move, 'l' line, 'b' cubic, 'c' close, 'e' end), then
little-endian 32-bit floats. Units: a 235 x 342 box; the logo fits it in place.

Usage: make_wisp_curve.py resources/QorWispCurve.path
"""
import struct
import sys

OUTER = [  # clockwise on screen
    ('m', (118, 342)),
    ('b', (48, 342), (2, 298), (8, 236)),
    ('b', (14, 176), (70, 140), (84, 84)),
    ('b', (92, 50), (112, 18), (150, 0)),
    ('b', (136, 44), (152, 86), (188, 128)),
    ('b', (232, 180), (240, 270), (196, 314)),
    ('b', (174, 334), (146, 342), (118, 342)),
    ('c',),
]
HOLLOW = [  # counter-clockwise, so non-zero winding leaves it open
    ('m', (122, 304)),
    ('b', (156, 304), (182, 280), (180, 246)),
    ('b', (178, 214), (150, 194), (128, 204)),
    ('b', (146, 222), (140, 250), (112, 254)),
    ('b', (84, 258), (70, 236), (72, 214)),
    ('b', (56, 240), (56, 270), (70, 286)),
    ('b', (84, 300), (102, 304), (122, 304)),
    ('c',),
]


def encode(commands):
    out = bytearray()
    for cmd in commands:
        out += cmd[0].encode()
        for point in cmd[1:]:
            out += struct.pack('<ff', *point)
    return out


def main():
    data = b'n' + encode(OUTER) + encode(HOLLOW) + b'e'
    with open(sys.argv[1], 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
