// Shrunk, reduced and imploded entries, decrypted block by block when the
// entry is encrypted.
#include "decompress/UnzipHelper.h"
#include "zip/EntryData.h"

#include "archive/AbExcept.h"

#include <optional>

namespace orvik {

uint32_t DecodeLegacyData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, TCompressionMethod method,
                          uint32_t checkWord) {
    std::optional<TAbZDecoder> decoder;
    // For an encrypted entry the password is settled before decoding starts: FindPassword offers
    // each candidate to the decoder, which was built with the check word, and the decoder that
    // accepted one is then given to the helper.
    if (item->GetIsEncrypted()) {
        decoder.emplace(checkWord, archive.DataStream);
        FindPassword(archive, [&decoder](const std::string& password) { return decoder->TryPassword(password); });
    }
    // An unencrypted entry passes a null decoder to the helper.
    TAbUnzipHelper helper(archive.DataStream, decoder ? &*decoder : nullptr, output);
    helper.Method = method;
    helper.DictionarySize = static_cast<uint8_t>(item->ImplodeDictionarySize());
    helper.TreeCount = item->ShannonFanoTreeCount();
    helper.CompressedSize = item->GetPackedSize();
    helper.UncompressedSize = item->GetUnpackedSize();
    helper.OnStepProgress = archive.OnStepProgress;
    try {
        // The result is used as the entry's CRC, which DecodeEntry compares with the check word
        // and the stored CRC.
        return helper.DecodeAll();
    } catch (const EDecodeError& error) {
        RaiseArchiveError(error, false);
    }
}

}  // namespace orvik
