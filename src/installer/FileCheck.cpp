/*
 * Reads the file in 64 KiB chunks, feeds each one to UpdateCrc32 and adds up the bytes read; a
 * stream error gives no result.
 */
#include "installer/FileCheck.h"

#include "decompress/AbDfBase.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"

#include <vector>

namespace orvik::installer {

std::optional<TFileCheck> CheckFile(const std::u16string& path) {
    try {
        TFileStream file(path, fmOpenRead | fmShareDenyWrite);
        std::vector<uint8_t> buffer(64 * 1024);
        TFileCheck check;
        // The CRC starts at all ones and is inverted at the end, as zip records it; an empty file
        // gives Size 0 and Crc 0.
        uint32_t crc = 0xFFFFFFFF;
        while (const int32_t count = file.Read(buffer.data(), static_cast<int32_t>(buffer.size()))) {
            UpdateCrc32(crc, buffer.data(), count);
            check.Size += count;
        }
        check.Crc = ~crc;
        return check;
    } catch (const EStreamError&) {
        return std::nullopt;
    }
}

}  // namespace orvik::installer
