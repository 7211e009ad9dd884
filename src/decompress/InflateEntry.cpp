// Deflated and Deflate64 entries: Inflate over the archive stream, trying
// passwords until the encryption header verifies.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "decompress/AbUnzPrc.h"

#include "archive/AbExcept.h"

namespace orvik {

uint32_t InflateEntryData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord) {
    TAbDeflateHelper helper;
    if (item->CompressionMethod() == kZipMethodDeflate64)
        helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
    helper.SetStreamSize(item->GetPackedSize());
    // An abort asked for here ends Inflate with 0, which the CRC check catches.
    helper.SetOnProgressStep([&archive](uint8_t percent) { archive.UnpackProgressStep(percent); });
    if (!item->GetIsEncrypted())
        return Inflate(archive.DataStream, output, helper);

    helper.SetCheckWord(checkWord);
    uint32_t crc = 0;
    FindPassword(archive, [&](const std::string& password) {
        helper.SetPassphrase(password);
        try {
            crc = Inflate(archive.DataStream, output, helper);
            return true;
        } catch (const EAbInflatePasswordError&) {
            // The stream is back at the encryption header; nothing was written.
            return false;
        }
    });
    return crc;
}

}  // namespace orvik
