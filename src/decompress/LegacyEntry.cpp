// Shrunk, reduced and imploded entries, decrypted block by block when the
// entry is encrypted.
#include "decompress/AbUnzPrc.h"
#include "decompress/UnzipHelper.h"

#include "archive/AbExcept.h"

#include <optional>

namespace orvik {

uint32_t DecodeLegacyData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord) {
    std::optional<TAbZDecoder> decoder;
    if (item->GetIsEncrypted()) {
        // An unsupported method is refused before any password is asked for.
        if (!TAbUnzipHelper::Decodes(item->CompressionMethod()))
            throw EAbZipInvalidMethod();
        decoder.emplace(checkWord, archive.DataStream);
        FindPassword(archive, [&decoder](const std::string& password) { return decoder->TryPassword(password); });
    }
    TAbUnzipHelper helper(archive.DataStream, decoder ? &*decoder : nullptr, output);
    helper.Method = item->CompressionMethod();
    helper.DictionarySize = static_cast<uint8_t>(item->ImplodeDictionarySize());
    helper.TreeCount = item->ShannonFanoTreeCount();
    helper.CompressedSize = item->GetPackedSize();
    helper.UncompressedSize = item->GetUnpackedSize();
    helper.OnStepProgress = archive.OnStepProgress;
    return helper.DecodeAll();
}

}  // namespace orvik
