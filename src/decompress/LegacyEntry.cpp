// Shrunk, reduced and imploded entries, decrypted block by block when the
// entry is encrypted.
#include "decompress/AbUnzPrc.h"
#include "decompress/UnzipHelper.h"

#include <optional>

namespace orvik {

uint32_t DecodeLegacyData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord) {
    std::optional<TAbZDecoder> decoder;
    if (item->GetIsEncrypted()) {
        decoder.emplace(archive.Password, checkWord, archive.DataStream);
        decoder->OnNeedPassword = archive.OnNeedPassword;
        decoder->PasswordRetries = archive.PasswordRetries;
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
