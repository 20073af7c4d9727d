#!/usr/bin/env python3
"""Draws Quillmark's desktop icons into data/icons/hicolor/.

Two pictures, each an SVG and PNG files of 16 to 512 pixels drawn from the
same figures: the application icon "quillmark" (a sheet of three labels, the
middle one being written on with a pen) and the label file's document icon
"application-x-quillmark-label" (a page with a folded corner and a label on
it). The figures are filled shapes on a 512-unit square; an outline is a
shape in the outline colour with a smaller one in the fill colour on top.
The PNG files are rasterised here, four sub-rows a pixel with exact
coverage along each sub-row, so no image library is needed and running the
script again writes the same files.
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
UNITS = 512.0
SUBROWS = 4


def rounded_rect(l, t, r, b, radius, steps=10):
    """The outline of a rounded rectangle as a polygon."""
    radius = min(radius, (r - l) / 2, (b - t) / 2)
    pts = []
    corners = ((r - radius, t + radius, -90), (r - radius, b - radius, 0),
               (l + radius, b - radius, 90), (l + radius, t + radius, 180))
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90.0 * i / steps)
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


class Shape:
    def __init__(self, colour, points=None, rect=None):
        self.colour = colour  # (r, g, b)
        self.rect = rect      # (l, t, r, b, radius) for a rounded rectangle
        self.points = points if points is not None else rounded_rect(*rect)

    def svg(self):
        fill = '#%02x%02x%02x' % self.colour
        if self.rect:
            l, t, r, b, radius = self.rect
            return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                    % (l, t, r - l, b - t, radius, fill))
        pts = ' '.join('%g,%g' % (round(x, 2), round(y, 2)) for x, y in self.points)
        return '<polygon points="%s" fill="%s"/>' % (pts, fill)


def boxed(l, t, r, b, radius, width, outline, fill):
    """A rounded rectangle with an outline of the given width."""
    return [Shape(outline, rect=(l, t, r, b, radius)),
            Shape(fill, rect=(l + width, t + width, r - width, b - width, max(radius - width, 0)))]


def pen(tip, end, width, body, nib, band):
    """A pen from its tip to the end of its body."""
    dx, dy = end[0] - tip[0], end[1] - tip[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = -uy * width / 2, ux * width / 2
    nib_len = width * 1.3

    def at(d, side):
        return (tip[0] + ux * d + px * side, tip[1] + uy * d + py * side)

    return [Shape(nib, points=[tip, at(nib_len, 1), at(nib_len, -1)]),
            Shape(body, points=[at(nib_len, 1), at(length, 1), at(length, -1), at(nib_len, -1)]),
            Shape(band, points=[at(nib_len, 1), at(nib_len + width * 0.35, 1),
                                at(nib_len + width * 0.35, -1), at(nib_len, -1)])]


NAVY = (0x2f, 0x4b, 0x6e)
PAPER = (0xf4, 0xf7, 0xfb)
WHITE = (0xff, 0xff, 0xff)
EDGE = (0x8a, 0xa0, 0xb8)
YELLOW = (0xff, 0xd1, 0x66)
AMBER = (0xd9, 0x9a, 0x00)
RED = (0xc1, 0x12, 0x1f)
DARK = (0x22, 0x24, 0x33)


def application_icon():
    shapes = boxed(56, 32, 456, 480, 40, 16, NAVY, PAPER)
    for i, top in enumerate((80, 208, 336)):
        middle = i == 1
        shapes += boxed(100, top, 412, top + 104, 20, 8,
                        AMBER if middle else EDGE, YELLOW if middle else WHITE)
    # The middle label's two lines of text.
    shapes.append(Shape(NAVY, rect=(132, 236, 340, 258, 8)))
    shapes.append(Shape(NAVY, rect=(132, 274, 280, 296, 8)))
    shapes += pen((300, 300), (470, 104), 56, RED, DARK, NAVY)
    return shapes


def document_icon():
    page = [(88, 16), (328, 16), (424, 112), (424, 496), (88, 496)]
    inner = [(100, 28), (323, 28), (412, 117), (412, 484), (100, 484)]
    shapes = [Shape((0x5c, 0x6b, 0x7a), points=page), Shape(WHITE, points=inner),
              Shape((0xd9, 0xe2, 0xec), points=[(328, 16), (328, 112), (424, 112)]),
              Shape((0x5c, 0x6b, 0x7a), points=[(322, 22), (334, 22), (334, 106), (418, 106),
                                                (418, 118), (322, 118)])]
    shapes += boxed(132, 208, 380, 336, 24, 10, AMBER, YELLOW)
    shapes.append(Shape(NAVY, rect=(164, 246, 348, 268, 8)))
    shapes.append(Shape(NAVY, rect=(164, 284, 296, 306, 8)))
    shapes += boxed(132, 368, 380, 440, 20, 8, EDGE, PAPER)
    return shapes


def coverage(points, size):
    """Per pixel, how much of it the polygon covers (even-odd rule), 0..1."""
    scale = size / UNITS
    pts = [(x * scale, y * scale) for x, y in points]
    edges = [(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]
    cover = [0.0] * (size * size)
    for sub in range(size * SUBROWS):
        y = (sub + 0.5) / SUBROWS
        xs = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        row = int(y) * size
        for a, b in zip(xs[0::2], xs[1::2]):
            a, b = max(a, 0.0), min(b, float(size))
            if b <= a:
                continue
            first, last = int(a), min(int(b), size - 1)
            for px in range(first, last + 1):
                overlap = min(b, px + 1.0) - max(a, float(px))
                if overlap > 0:
                    cover[row + px] += overlap / SUBROWS
    return cover


def rasterise(shapes, size):
    """Straight (not premultiplied) RGBA rows, the shapes painted in order."""
    rgb = [[0.0, 0.0, 0.0] for _ in range(size * size)]
    alpha = [0.0] * (size * size)
    for shape in shapes:
        cover = coverage(shape.points, size)
        cr, cg, cb = (c / 255.0 for c in shape.colour)
        for i, c in enumerate(cover):
            if c <= 0.0:
                continue
            c = min(c, 1.0)
            keep = 1.0 - c
            p = rgb[i]
            # Premultiplied "over", turned back below.
            p[0] = cr * c + p[0] * keep
            p[1] = cg * c + p[1] * keep
            p[2] = cb * c + p[2] * keep
            alpha[i] = c + alpha[i] * keep
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            i = y * size + x
            a = alpha[i]
            if a <= 0.0:
                row += b'\0\0\0\0'
                continue
            row += bytes(min(255, int(round(v / a * 255))) for v in rgb[i])
            row.append(min(255, int(round(a * 255))))
        rows.append(bytes(row))
    return rows


def write_png(path, rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    raw = b''.join(b'\0' + row for row in rows)
    png = (b'\x89PNG\r\n\x1a\n'
           + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
           + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(png)


def write_svg(path, shapes):
    body = '\n  '.join(s.svg() for s in shapes)
    with open(path, 'w', encoding='ascii') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" '
                'viewBox="0 0 512 512">\n  %s\n</svg>\n' % body)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    root = os.path.join(top, 'data', 'icons', 'hicolor')
    pictures = (('apps', 'quillmark', application_icon()),
                ('mimetypes', 'application-x-quillmark-label', document_icon()))
    for context, name, shapes in pictures:
        folder = os.path.join(root, 'scalable', context)
        os.makedirs(folder, exist_ok=True)
        write_svg(os.path.join(folder, name + '.svg'), shapes)
        for size in SIZES:
            folder = os.path.join(root, '%dx%d' % (size, size), context)
            os.makedirs(folder, exist_ok=True)
            write_png(os.path.join(folder, name + '.png'), rasterise(shapes, size), size)
            print('%s %dx%d' % (name, size, size), file=sys.stderr)


if __name__ == '__main__':
    main()
