/*
 * Decodes one legacy-compressed entry held in memory. The entry's bytes are wrapped in a memory
 * stream, the unzip helper is driven over them with the entry's method parameters, and the result
 * collects the decoded bytes, the CRC that DecodeAll returns and every progress percentage
 * reported along the way.
 */
#include "tests/support/legacy_decode.h"

namespace orvik::test {

TLegacyResult DecodeLegacy(const TLegacyEntry& entry, TAbZDecoder* decoder) {
    TMemoryStream input;
    input.WriteBuffer(entry.Data.data(), static_cast<int32_t>(entry.Data.size()));
    // Rewinds the stream, so the helper reads from the first byte written rather than from the
    // end.
    input.SetPosition(0);
    TMemoryStream output;
    TLegacyResult result;
    TAbUnzipHelper helper(&input, decoder, &output);
    helper.Method = entry.Method;
    helper.DictionarySize = entry.DictionarySize;
    helper.TreeCount = entry.TreeCount;
    helper.CompressedSize = static_cast<int64_t>(entry.Data.size());
    helper.UncompressedSize = entry.UncompressedSize;
    helper.OnStepProgress = [&result](uint8_t percent, bool&) { result.Percentages.push_back(percent); };
    result.Crc = helper.DecodeAll();
    result.Output.assign(output.Data().begin(), output.Data().end());
    return result;
}

TCompressionMethod ReducedWithFactor(int factor) {
    // Yields the enumerator value ReducedFactor1 + factor - 1; factor 3, for example, gives
    // ReducedFactor1 + 2.
    return static_cast<TCompressionMethod>(static_cast<int>(TCompressionMethod::ReducedFactor1) + factor - 1);
}

}  // namespace orvik::test
