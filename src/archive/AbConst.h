// The archive machinery's numbered messages and their lookup.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvik {

struct AbStrRec {
    int32_t Code;
    const char16_t* Text;
};

constexpr size_t kAbMessageCount = 135;

// Every numbered message, in table order (codes are unique).
extern const std::array<AbStrRec, kAbMessageCount> AbStrRes;

// Text of the row with this code; empty when no row has it.
std::u16string ArchiveMessageText(int32_t code);

// The codes the archive machinery raises or reports, by name.
constexpr int32_t AbZipVersionNeeded = 1;
constexpr int32_t AbUnknownCompressionMethod = 2;
constexpr int32_t AbInvalidPassword = 4;
constexpr int32_t AbUserAbort = 9;
constexpr int32_t AbDiskRequest = 11;
constexpr int32_t AbLastDiskRequest = 12;
constexpr int32_t AbBadSpanStream = 13;
constexpr int32_t AbDiskNumRequest = 14;
constexpr int32_t AbStreamFull = 18;
constexpr int32_t AbNoSuchDirectory = 19;
constexpr int32_t AbBadStream = 21;
constexpr int32_t AbZipBadCRC = 23;
constexpr int32_t AbFileNotFound = 25;
constexpr int32_t AbNoArchive = 27;
constexpr int32_t AbErrZipInvalid = 28;
constexpr int32_t AbReadError = 29;
constexpr int32_t AbImageRequest = 34;
constexpr int32_t AbSpanningNotSupported = 36;
constexpr int32_t AbImageNumRequest = 37;

}  // namespace orvik
