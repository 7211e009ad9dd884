// Deflated and Deflate64 entries: Inflate over the archive stream, trying
// passwords until the encryption header verifies.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "zip/EntryData.h"

namespace orvik {

namespace {

uint32_t InflateOnce(TAbZipArchive& archive, TStream* output, const TAbDeflateHelper& helper) {
    try {
        return Inflate(archive.DataStream, output, helper);
    } catch (const EDecodeError& error) {
        RaiseArchiveError(error, true);
    }
}

}  // namespace

uint32_t InflateEntryData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, TCompressionMethod method,
                          uint32_t checkWord) {
    TAbDeflateHelper helper;
    if (method == TCompressionMethod::Deflate64)
        helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
    helper.SetStreamSize(item->GetPackedSize());
    // An abort asked for here ends Inflate with 0, which the CRC check catches.
    helper.SetOnProgressStep([&archive](uint8_t percent, bool& stop) { archive.NotifyStepProgress(percent, stop); });
    if (!item->GetIsEncrypted())
        return InflateOnce(archive, output, helper);

    helper.SetCheckWord(checkWord);
    uint32_t crc = 0;
    FindPassword(archive, [&](const std::string& password) {
        helper.SetPassphrase(password);
        try {
            crc = Inflate(archive.DataStream, output, helper);
            return true;
        } catch (const EDecodeError& error) {
            // The stream is back at the encryption header; nothing was written.
            if (error.Kind == TDecodeErrorKind::WrongPassword)
                return false;
            RaiseArchiveError(error, true);
        }
    });
    return crc;
}

}  // namespace orvik
