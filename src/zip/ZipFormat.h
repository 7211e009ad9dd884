// The ZIP format's numbers, shared by the reader and the writer: record
// signatures, the fixed part of each record (the variable parts that follow
// it named beside it), method numbers, flag bits and the "made by" hosts.
#pragma once

#include <cstdint>

namespace orvik {

constexpr uint32_t kZipLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kZipCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kZipEndRecordSignature = 0x06054B50;
constexpr uint32_t kZip64EndRecordSignature = 0x06064B50;
constexpr uint32_t kZip64EndLocatorSignature = 0x07064B50;
// The first four bytes of the first part of a split or spanned set; the
// second marks a set that turned out to need one part.
constexpr uint32_t kZipSpannedSetSignature = 0x08074B50;
constexpr uint32_t kZipPossiblySpannedSignature = 0x30304B50;

// + name + extra field
constexpr int32_t kZipLocalHeaderSize = 30;
// + name + extra field + comment
constexpr int32_t kZipCentralHeaderSize = 46;
// + comment
constexpr int32_t kZipEndRecordSize = 22;
// + extensible data; the record's own size field counts from behind itself.
constexpr int32_t kZip64EndRecordSize = 56;
constexpr int32_t kZip64EndLocatorSize = 20;

// The extra field's block of 64-bit sizes and offsets, and the values that
// send a reader to it.
constexpr uint16_t kZip64ExtraFieldId = 0x0001;
constexpr uint32_t kZip64Marker32 = 0xFFFFFFFF;
constexpr uint16_t kZip64Marker16 = 0xFFFF;

// Compression methods: the low byte of an entry's stored method.
constexpr uint8_t kZipMethodStored = 0;
constexpr uint8_t kZipMethodShrunk = 1;
constexpr uint8_t kZipMethodReducedFactor1 = 2;
constexpr uint8_t kZipMethodReducedFactor2 = 3;
constexpr uint8_t kZipMethodReducedFactor3 = 4;
constexpr uint8_t kZipMethodReducedFactor4 = 5;
constexpr uint8_t kZipMethodImploded = 6;
constexpr uint8_t kZipMethodDeflated = 8;
constexpr uint8_t kZipMethodDeflate64 = 9;

// General-purpose flag bits.
constexpr uint16_t kZipFlagEncrypted = 0x0001;
// Imploding: the 8 KiB dictionary (else 4 KiB), and a literal tree.
constexpr uint16_t kZipFlagImplode8KDictionary = 0x0002;
constexpr uint16_t kZipFlagImplodeLiteralTree = 0x0004;
// CRC and sizes follow the data; the local header holds zeros for them.
constexpr uint16_t kZipFlagDataDescriptor = 0x0008;
// The name (and comment) are UTF-8.
constexpr uint16_t kZipFlagUtf8 = 0x0800;

// "Version made by": the host in the high byte, the version in the low one.
constexpr uint8_t kZipHostMsDos = 0;
constexpr uint8_t kZipHostUnix = 3;
// Version 2.0: Deflate, folders.
constexpr uint16_t kZipVersionDeflate = 20;
// Version 4.5: Zip64 records.
constexpr uint16_t kZipVersionZip64 = 45;

}  // namespace orvik
