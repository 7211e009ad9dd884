#!/usr/bin/env python3
"""Writes small valid inputs for each fuzz target into the folder given, so
that fuzzing starts from streams every decoder accepts."""
import io
import os
import struct
import sys
import zipfile
import zlib

TEXT = b"The quick brown fox jumps over the lazy dog. " * 8 + bytes(range(256))


class Bits:
    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, value, n):  # least significant bit first
        self.value |= value << self.count
        self.count += n
        return self

    def code(self, value, n):  # most significant bit first
        for i in reversed(range(n)):
            self.put((value >> i) & 1, 1)
        return self

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, "little")


def header(size, flags=0):
    return struct.pack("<I", size)[:3] + bytes([flags])


def deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def crc_step(crc, byte):
    crc ^= byte
    for _ in range(8):
        crc = (crc >> 1) ^ (0xEDB88320 & -(crc & 1))
    return crc


def encrypt(password, check, data):
    keys = [0x12345678, 0x23456789, 0x34567890]

    def update(byte):
        keys[0] = crc_step(keys[0], byte)
        keys[1] = ((keys[1] + (keys[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        keys[2] = crc_step(keys[2], keys[1] >> 24)

    for c in password:
        update(c)
    out = bytearray()
    for byte in bytes(11) + bytes([check]) + data:
        temp = (keys[2] & 0xFFFF) | 2
        out.append(byte ^ (((temp * (temp ^ 1)) >> 8) & 0xFF))
        update(byte)
    return bytes(out)


def shrunk(data):
    bits = Bits()
    for b in data:
        bits.put(b, 9)
    bits.put(256, 9).put(2, 9).put(ord("a"), 9).put(257, 9)
    return bits.bytes()


def reduced(data):
    bits = Bits()
    for _ in range(256):
        bits.put(0, 6)
    for b in data:
        bits.put(b, 8)
        if b == 144:
            bits.put(0, 8)
    bits.put(144, 8).put(5, 8).put(9, 8)  # a back-reference
    return bits.bytes()


def imploded(data):
    trees = b"\x0f" + b"\xf7" * 16 + b"\x03\xf7\xf5\xf5\xf5" + b"\x03\xf5\xf5\xf5\xf5"
    bits = Bits()
    for b in trees:
        bits.put(b, 8)
    for b in data:
        bits.put(1, 1).code(255 - b, 8)
    bits.put(0, 1).put(9, 7).code(63, 6).code(15 - 4, 8)  # length 7, distance 10
    return bits.bytes()


def archive(out=None):
    out = out or io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(zipfile.ZipInfo("stored.txt"), TEXT[:100])
        z.writestr(zipfile.ZipInfo("deflated.txt"), TEXT, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("folder/"), b"")
    return out.getvalue()


class Unseekable(io.RawIOBase):
    """An output zipfile cannot seek back on: it streams, with data
    descriptors."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, data):
        self.data += data
        return len(data)

    def getvalue(self):
        return bytes(self.data)


def zip64_archives():
    """The same entries with every size and offset in Zip64 records (zipfile
    writes them for values above its limit, lowered to 0 here), then streamed
    as a pipe would take them (Zip64 local headers, 8-byte data descriptors)."""
    limit = zipfile.ZIP64_LIMIT
    zipfile.ZIP64_LIMIT = 0
    try:
        return [archive(), archive(Unseekable())]
    finally:
        zipfile.ZIP64_LIMIT = limit


def split_set(part_size=160):
    """Stored and deflated entries written into parts of at most part_size
    bytes (entries cross parts), the directory and end record on the last
    part; packed as the split-set target reads its input."""
    parts, current = [], bytearray(b"PK\x07\x08")
    central = bytearray()
    entries = [("a.txt", TEXT[:300], 0), ("b.txt", TEXT, 8), ("c.txt", TEXT[:50], 0)]

    def put(data):
        nonlocal current
        for byte in data:
            if len(current) == part_size:
                parts.append(bytes(current))
                current = bytearray()
            current.append(byte)

    for name, content, method in entries:
        packed = deflate(content) if method else content
        crc = zlib.crc32(content)
        if len(current) + 30 + len(name) > part_size:  # a header stays in one part
            parts.append(bytes(current))
            current = bytearray()
        disk, offset = len(parts), len(current)
        local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, len(packed), len(content),
                            len(name), 0) + name.encode()
        put(local + packed)
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0, crc, len(packed),
                               len(content), len(name), 0, 0, disk, 0, 0, offset) + name.encode()
    parts.append(bytes(current))
    last = len(parts)
    end = struct.pack("<IHHHHIIH", 0x06054B50, last, last, len(entries), len(entries), len(central),
                      0, 0)
    parts.append(bytes(central) + end)
    packed = bytes([len(parts) - 1])
    for part in parts:
        packed += struct.pack("<H", len(part)) + part
    return packed


def main(root):
    seeds = {
        "fuzz_inflate": [b"\x00" + deflate(TEXT), b"\x01" + deflate(TEXT), b"\x00\x03\x00"],
        "fuzz_decrypt_inflate": [bytes([0x5A, 0]) + encrypt(b"fuzz", 0x5A, deflate(TEXT))],
        "fuzz_unshrink": [header(len(TEXT)) + shrunk(TEXT[:80])],
        "fuzz_unreduce": [header(len(TEXT)) + reduced(TEXT[:120]) + bytes([f]) for f in range(4)],
        "fuzz_explode": [header(200, 3) + imploded(TEXT[:120])],
        "fuzz_archive": [archive()] + zip64_archives(),
        "fuzz_split_set": [split_set(), split_set(400)],
    }
    for target, inputs in seeds.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for i, data in enumerate(inputs):
            with open(os.path.join(folder, "seed-%d" % i), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
