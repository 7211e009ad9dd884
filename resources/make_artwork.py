#!/usr/bin/env python3
"""Draws the installer's own artwork and writes it as .ico/.bmp files.

The output is a pure function of this script (no dates, no randomness), so
running it again gives the same bytes. Usage: make_artwork.py [out-folder].
"""
import os
import struct
import sys
import zlib


class Canvas:
    """RGBA pixels, top row first; drawing clips at the edges."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def rect(self, left, top, right, bottom, color):
        """Fills the rectangle with right/bottom excluded."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, color)

    def frame(self, left, top, right, bottom, color):
        self.rect(left, top, right, top + 1, color)
        self.rect(left, bottom - 1, right, bottom, color)
        self.rect(left, top, left + 1, bottom, color)
        self.rect(right - 1, top, right, bottom, color)

    def line(self, x0, y0, x1, y1, color, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.rect(x - width // 2, y - width // 2, x - width // 2 + width, y - width // 2 + width, color)

    def text(self, x, y, word, color, scale=1):
        for letter in word:
            rows = GLYPHS[letter]
            for row, bits in enumerate(rows):
                for column, bit in enumerate(bits):
                    if bit == '#':
                        self.rect(x + column * scale, y + row * scale,
                                  x + (column + 1) * scale, y + (row + 1) * scale, color)
            x += (len(rows[0]) + 1) * scale


GLYPHS = {
    'I': ['###', '.#.', '.#.', '.#.', '.#.', '.#.', '###'],
    'n': ['....', '....', '###.', '#..#', '#..#', '#..#', '#..#'],
    'c': ['....', '....', '.###', '#...', '#...', '#...', '.###'],
}

CLEAR = (0, 0, 0, 0)
OUTLINE = (64, 64, 72, 255)
PAPER = (252, 252, 248, 255)
FOLD = (214, 214, 220, 255)


def sheet(canvas):
    """A sheet of paper with a folded top right corner, 32 x 32."""
    canvas.rect(6, 2, 21, 30, PAPER)
    canvas.rect(21, 9, 27, 30, PAPER)
    for i in range(7):  # the fold
        canvas.rect(21, 2 + i, 21 + i + 1, 3 + i, FOLD)
    canvas.line(6, 2, 20, 2, OUTLINE)
    canvas.line(6, 2, 6, 29, OUTLINE)
    canvas.line(6, 29, 26, 29, OUTLINE)
    canvas.line(26, 9, 26, 29, OUTLINE)
    canvas.line(20, 2, 26, 8, OUTLINE)
    canvas.line(20, 2, 20, 8, OUTLINE)
    canvas.line(20, 8, 26, 8, OUTLINE)


def document_icon():
    canvas = Canvas(32, 32, CLEAR)
    sheet(canvas)
    return canvas


def include_icon():
    canvas = Canvas(32, 32, CLEAR)
    sheet(canvas)
    canvas.text(9, 13, 'Inc', (20, 70, 170, 255))
    return canvas


def library_icon():
    canvas = Canvas(32, 32, CLEAR)
    books = [(3, 8, (170, 40, 40, 255)), (9, 5, (40, 100, 170, 255)), (15, 9, (50, 140, 60, 255))]
    for left, top, color in books:
        canvas.rect(left, top, left + 6, 29, color)
        canvas.frame(left, top, left + 6, 29, OUTLINE)
        canvas.rect(left + 1, top + 4, left + 5, top + 6, (235, 210, 120, 255))  # spine label
    canvas.rect(2, 29, 30, 31, (120, 90, 60, 255))  # shelf
    # A spanner lying across the books.
    steel = (150, 155, 165, 255)
    canvas.line(14, 26, 27, 13, steel, width=3)
    canvas.rect(24, 8, 30, 14, steel)
    canvas.rect(26, 8, 28, 11, CLEAR)
    canvas.frame(24, 8, 30, 14, OUTLINE)
    return canvas


def app_icon(size):
    """A parcel with an arrow into it, drawn for any size."""
    canvas = Canvas(size, size, CLEAR)
    s = size / 32
    box, lid, tape = (196, 140, 70, 255), (222, 172, 100, 255), (240, 220, 170, 255)
    canvas.rect(int(4 * s), int(14 * s), int(28 * s), int(30 * s), box)
    canvas.rect(int(3 * s), int(11 * s), int(29 * s), int(15 * s), lid)
    canvas.rect(int(14 * s), int(11 * s), int(18 * s), int(30 * s), tape)
    canvas.frame(int(4 * s), int(14 * s), int(28 * s), int(30 * s), OUTLINE)
    canvas.frame(int(3 * s), int(11 * s), int(29 * s), int(15 * s), OUTLINE)
    arrow = (30, 120, 200, 255)
    canvas.rect(int(14 * s), int(1 * s), int(18 * s), int(7 * s), arrow)
    for i in range(int(6 * s)):
        canvas.rect(int(16 * s) - int(6 * s) + i, int(6 * s) + i, int(16 * s) + int(6 * s) - i, int(7 * s) + i, arrow)
    return canvas


def ico_image(canvas):
    """One icon image as a PNG file, which Windows (from Vista on) takes in
    an icon as it is: a fraction of a 32-bit bitmap with its mask."""
    raw = bytearray()
    for row in canvas.pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    header = struct.pack('>IIBBBBB', canvas.width, canvas.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            chunk(b'IEND', b''))


def ico_file(canvases):
    images = [ico_image(c) for c in canvases]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for canvas, image in zip(canvases, images):
        out += struct.pack('<BBBBHHII', canvas.width % 256, canvas.height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def rle8(rows):
    """Run-length encoded 8-bit rows (BI_RLE8), which Windows' bitmap loader
    unpacks itself: the banner's rows are long runs of one colour, so the
    file is an eighth of its plain size."""
    data = bytearray()
    for row in rows:
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and run < 255 and row[x + run] == row[x]:
                run += 1
            data += bytes((run, row[x]))
            x += run
        data += b'\0\0'  # end of line
    return data + b'\0\1'  # end of bitmap


def banner():
    """The 164 x 314 banner in 256 colours: a dusk gradient with hills."""
    w, h = 164, 314
    palette = []
    for i in range(128):  # sky: deep blue to pale teal
        t = i / 127
        palette.append((int(20 + 120 * t), int(40 + 160 * t), int(90 + 130 * t)))
    for i in range(64):  # hills: dark to light green
        t = i / 63
        palette.append((int(20 + 60 * t), int(70 + 100 * t), int(50 + 50 * t)))
    for i in range(64):  # the sun: orange to yellow
        t = i / 63
        palette.append((255, int(140 + 100 * t), int(40 + 80 * t)))
    pixels = []
    for y in range(h):
        row = []
        for x in range(w):
            sky = 127 - min(127, y * 128 // 210)
            hill1 = 200 + int(18 * ((x - 60) / 80) ** 2)
            hill2 = 250 - x // 6
            dx, dy = x - 110, y - 150
            if dx * dx + dy * dy < 22 * 22:
                index = 192 + min(63, (dx * dx + dy * dy) // 8)
            elif y > hill2:
                index = 128 + min(63, (y - hill2) // 2)
            elif y > hill1:
                index = 160 + min(31, (y - hill1) // 3)
            else:
                index = sky
            row.append(index)
        pixels.append(row)
    data = rle8(reversed(pixels))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(data), 2835, 2835, 256, 0)  # BI_RLE8
    colours = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + len(info) + len(colours)
    head = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    return head + info + colours + bytes(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    files = {
        'app.ico': ico_file([app_icon(16), app_icon(32), app_icon(48)]),
        'kind_library.ico': ico_file([library_icon()]),
        'kind_document.ico': ico_file([document_icon()]),
        'kind_include.ico': ico_file([include_icon()]),
        'banner.bmp': banner(),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
