// Deflated and Deflate64 entries: Inflate over the archive stream, trying
// passwords until the encryption header verifies.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "decompress/AbUnzPrc.h"

#include "archive/AbExcept.h"

namespace orvik {

namespace {
constexpr uint8_t kDeflate64Method = 9;
}

uint32_t InflateEntryData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord) {
    TAbDeflateHelper helper;
    if (item->CompressionMethod() == kDeflate64Method)
        helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
    helper.SetStreamSize(item->GetPackedSize());
    // An abort asked for here ends Inflate with 0, which the CRC check catches.
    helper.SetOnProgressStep([&archive](uint8_t percent) { archive.UnpackProgressStep(percent); });
    if (!item->GetIsEncrypted())
        return Inflate(archive.DataStream, output, helper);

    int asked = 0;
    bool abort = false;
    RequirePassword(archive, asked, abort);
    if (abort)
        throw EAbUserAbort();
    helper.SetCheckWord(checkWord);
    for (;;) {
        helper.SetPassphrase(archive.Password);
        try {
            return Inflate(archive.DataStream, output, helper);
        } catch (const EAbInflatePasswordError&) {
            // The stream is back at the encryption header; nothing was written.
            if (asked >= archive.PasswordRetries)
                throw EAbZipInvalidPassword();
        }
        AskForPassword(archive, abort);
        if (abort)
            throw EAbUserAbort();
        ++asked;
    }
}

}  // namespace orvik
