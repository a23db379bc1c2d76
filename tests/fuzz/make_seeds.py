#!/usr/bin/env python3
"""Writes the generated seeds of the WAV, font and PNG fuzz targets: small WAV files of each sample format, a
tiny TrueType font (a box glyph, a composite of it, a space; a character map, kerning), and small PNG images
of each colour type next to damaged ones (a tiny file declaring a huge picture, another format's header under
a PNG name, a cut-off file) into corpus/."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def wav(path, channels, rate, bits, fmt_tag, frames):
    step = bits // 8
    data = bytearray()
    for i in range(frames):
        v = math.sin(i / 3.0) * 0.8
        for _ in range(channels):
            if fmt_tag == 3:
                data += struct.pack('<f', v)
            elif bits == 8:
                data += struct.pack('<B', int(128 + v * 127))
            elif bits == 16:
                data += struct.pack('<h', int(v * 32767))
            elif bits == 24:
                data += struct.pack('<i', int(v * 8388607))[:3]
            else:
                data += struct.pack('<i', int(v * 2147483647))
    fmt = struct.pack('<HHIIHH', fmt_tag, channels, rate, rate * channels * step, channels * step, bits)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


def table_checksum(data):
    data += b'\0' * (-len(data) % 4)
    return sum(struct.unpack('>%dI' % (len(data) // 4), data)) & 0xFFFFFFFF


def font(path):
    # Glyphs: 0 .notdef (a box), 1 space (empty), 2 'A' (a triangle), 3 'B' (a composite of 'A', shifted).
    def simple(contours, box):
        ends, flags, xs, ys, n, px, py = [], b'', b'', b'', 0, 0, 0
        for c in contours:
            for (x, y) in c:
                flags += b'\x01'
                xs += struct.pack('>h', x - px)
                ys += struct.pack('>h', y - py)
                px, py = x, y
                n += 1
            ends.append(n - 1)
        head = struct.pack('>hhhhh', len(contours), *box)
        return head + b''.join(struct.pack('>H', e) for e in ends) + struct.pack('>H', 0) + flags + xs + ys

    notdef = simple([[(50, 0), (50, 700), (450, 700), (450, 0)]], (50, 0, 450, 700))
    tri = simple([[(0, 0), (300, 700), (600, 0)]], (0, 0, 600, 700))
    comp = struct.pack('>hhhhh', -1, 100, 0, 700, 700) + struct.pack('>HHhh', 0x0003, 2, 100, 0)
    glyphs = [notdef, b'', tri, comp]
    glyf, loca = b'', []
    for g in glyphs:
        loca.append(len(glyf))
        glyf += g + b'\0' * (len(g) % 2)
    loca.append(len(glyf))
    tables = {}
    tables[b'glyf'] = glyf
    tables[b'loca'] = b''.join(struct.pack('>H', o // 2) for o in loca)
    tables[b'head'] = struct.pack('>IIIIHHQQhhhhHHhhh', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                                  0, 0, 700, 700, 0, 8, 2, 0, 0)
    tables[b'hhea'] = struct.pack('>IhhhHhhhhhhhhhhhH', 0x00010000, 800, -200, 0, 700, 0, 0, 700, 1, 0, 0,
                                  0, 0, 0, 0, 0, 4)
    tables[b'maxp'] = struct.pack('>IH', 0x00005000, 4)
    tables[b'hmtx'] = b''.join(struct.pack('>Hh', a, 0) for a in (500, 250, 600, 700))
    # Character map: format 4 with segments for space, A-B and the final 0xFFFF.
    segs = [(32, 32, -31), (65, 66, -63), (0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    sub = struct.pack('>HHHHHHH', 4, 16 + 8 * n, 0, 2 * n, 4, 1, 2 * n - 4)
    sub += b''.join(struct.pack('>H', e) for (_, e, _) in segs) + b'\0\0'
    sub += b''.join(struct.pack('>H', s) for (s, _, _) in segs)
    sub += b''.join(struct.pack('>h', d) for (_, _, d) in segs)
    sub += b'\0\0' * n
    tables[b'cmap'] = struct.pack('>HHHHI', 0, 1, 3, 1, 12) + sub
    tables[b'kern'] = struct.pack('>HHHHHHHHHHHh', 0, 1, 0, 20, 1, 1, 6, 0, 0, 2, 3, -50)
    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory, blob = b'', b''
    for t in tags:
        data = tables[t]
        directory += t + struct.pack('>III', table_checksum(data), offset + len(blob), len(data))
        blob += data + b'\0' * (-len(data) % 4)
    header = struct.pack('>IHHHH', 0x00010000, len(tags), 64, 2, len(tags) * 16 - 64)
    with open(path, 'wb') as f:
        f.write(header + directory + blob)


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bytes(width, height, depth, colour, rows, extra=b''):
    """A PNG of the given rows (each a filter byte and its packed samples), optionally with chunks before the
    image data."""
    ihdr = struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', ihdr) + extra +
            png_chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + png_chunk(b'IEND', b''))


def pngs(folder):
    def write(name, data):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
    os.makedirs(folder, exist_ok=True)
    write('rgba-2x2.png', png_bytes(2, 2, 8, 6, [b'\0' + bytes([255, 0, 0, 255, 0, 255, 0, 128]),
                                                 b'\0' + bytes([0, 0, 255, 0, 255, 255, 255, 255])]))
    write('rgb-3x2.png', png_bytes(3, 2, 8, 2, [b'\1' + bytes(range(9)), b'\2' + bytes(range(9, 18))]))
    write('gray1-8x1.png', png_bytes(8, 1, 1, 0, [b'\0\xa5']))
    palette = png_chunk(b'PLTE', bytes([0, 0, 0, 255, 255, 255])) + png_chunk(b'tRNS', bytes([0]))
    write('palette-2x2.png', png_bytes(2, 2, 8, 3, [b'\0\0\1', b'\0\1\0'], palette))
    # Damaged: about 31 KB declaring 16000 x 16000 pixels (gigabytes once decoded), one pixel wider than
    # allowed, a picture of no width, one cut off inside its image data, and another format's 18-byte header
    # declaring 55448 x 9070 pixels.
    write('bomb-16000x16000.png', png_bytes(16000, 16000, 1, 0, [b'\0' + bytes(2000)] * 16000))
    write('wide-4097x1.png', png_bytes(4097, 1, 8, 0, [b'\0' + bytes(4097)]))
    write('empty-0x1.png', png_bytes(0, 1, 8, 0, [b'\0']))
    write('cut-off.png', png_bytes(3, 2, 8, 2, [b'\1' + bytes(range(9)), b'\2' + bytes(range(9, 18))])[:45])
    write('other-format-header.png', struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, 55448, 9070, 32, 8))


def main():
    c = os.path.join(HERE, 'corpus')
    wav(os.path.join(c, 'wav', 'mono8.wav'), 1, 8000, 8, 1, 40)
    wav(os.path.join(c, 'wav', 'stereo16.wav'), 2, 22050, 16, 1, 40)
    wav(os.path.join(c, 'wav', 'mono24.wav'), 1, 44100, 24, 1, 20)
    wav(os.path.join(c, 'wav', 'stereo32.wav'), 2, 48000, 32, 1, 20)
    wav(os.path.join(c, 'wav', 'float.wav'), 1, 16000, 32, 3, 20)
    font(os.path.join(c, 'font', 'tiny.ttf'))
    pngs(os.path.join(c, 'png'))


if __name__ == '__main__':
    main()
