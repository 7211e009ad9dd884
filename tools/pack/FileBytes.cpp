/*
 * Reads the whole file with one read into a string sized from the stream's length.
 */
#include "pack/FileBytes.h"

#include "platform/FileStream.h"

namespace orvik::pack {

std::string ReadFileBytes(const std::u16string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::string bytes(size_t(file.Size()), '\0');
    file.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

}  // namespace orvik::pack
