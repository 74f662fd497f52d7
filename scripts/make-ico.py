#!/usr/bin/env python3
"""Packs PNG images into a Windows icon file (.ico) as PNG-compressed entries.

Usage: scripts/make-ico.py OUTPUT.ico IMAGE.png...

Every image must be a square 32-bit RGBA PNG of 16 to 256 pixels; the entries are written
smallest first. Windows Vista and later read PNG-compressed entries of any size; a directory
entry writes 256 as 0.
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, name):
    """The width and height of a square 8-bit RGBA PNG, from its IHDR chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError(f"{name}: not a PNG image")
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    if depth != 8 or colour != 6:
        raise ValueError(f"{name}: not 32-bit RGBA (bit depth {depth}, colour type {colour})")
    if width != height or not 16 <= width <= 256:
        raise ValueError(f"{name}: {width}x{height}, not a square of 16 to 256 pixels")
    return width


def make_ico(images):
    """The icon file holding `images`, a list of (size, png bytes), in that order."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, data in images:
        # width, height, colours, reserved, planes, bits per pixel, bytes, offset
        side = size % 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + entries + b"".join(data for _, data in images)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    images = []
    for name in argv[2:]:
        with open(name, "rb") as image:
            data = image.read()
        images.append((png_size(data, name), data))
    images.sort(key=lambda image: image[0])
    sizes = [size for size, _ in images]
    if len(set(sizes)) != len(sizes):
        print(f"two images of one size among {sizes}", file=sys.stderr)
        return 1
    with open(argv[1], "wb") as output:
        output.write(make_ico(images))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, ValueError) as error:
        print(f"make-ico.py: {error}", file=sys.stderr)
        sys.exit(1)
