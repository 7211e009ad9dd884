// Shared by the fuzz targets: a sink for decoded bytes and the rule that
// every malformed input ends in an error of the archive family, the
// platform's stream errors or the inflate errors - never in an assertion.
#pragma once

#include "platform/CountingSink.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "zip/EntryData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvik::fuzz {

// A memory stream holding the bytes, positioned at 0.
inline void Fill(TMemoryStream& stream, const uint8_t* data, size_t size) {
    stream.Data().assign(data, data + size);
    stream.SetPosition(0);
}

// Runs the decoding; an expected error is fine, a broken assumption is not.
template <typename TAction>
void Guarded(TAction action) {
    try {
        action();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception&) {
    }
}

// Loads the archive with a password at hand and decodes every entry, each
// on its own: one entry's error does not end the others.
inline void LoadAndDecodeAll(TAbZipArchive& archive) {
    archive.Password = "fuzz";
    archive.Load();
    for (int i = 0; i < archive.ItemCount(); ++i) {
        TCountingSink sink;
        Guarded([&] { DecodeEntry(archive, archive.ZipItemAt(i), &sink); });
    }
}

// Reads a little-endian value from the front of the input and advances.
inline uint32_t TakeValue(const uint8_t*& data, size_t& size, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes && size > 0; ++i, ++data, --size)
        value |= static_cast<uint32_t>(*data) << (8 * i);
    return value;
}

}  // namespace orvik::fuzz
