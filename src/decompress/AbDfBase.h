// Shared pieces of the decompressor: the inflate options record and CRC-32.
#pragma once

#include "decompress/DecodeProgress.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvik {

// Option bit that selects Deflate64; the other bits mean nothing to inflate.
constexpr uint32_t kAbDeflate64Option = 0x10;

// How the extraction driver asks the inflater to run. A plain value holder.
class TAbDeflateHelper {
public:
    uint32_t OptionWord() const { return optionWord_; }
    void SetOptionWord(uint32_t value) { optionWord_ = value; }
    bool Deflate64() const { return (optionWord_ & kAbDeflate64Option) != 0; }

    // For an encrypted entry, the value whose top byte ends the decrypted
    // encryption header.
    uint32_t CheckWord() const { return checkWord_; }
    void SetCheckWord(uint32_t value) { checkWord_ = value; }

    // Non-empty when the compressed data is encrypted with this password.
    const std::string& Passphrase() const { return passphrase_; }
    void SetPassphrase(std::string value) { passphrase_ = std::move(value); }

    // Compressed size: the divisor of the input progress percentage.
    int64_t StreamSize() const { return streamSize_; }
    void SetStreamSize(int64_t value) { streamSize_ = value; }

    const TDecodeProgress& OnProgressStep() const { return onProgressStep_; }
    void SetOnProgressStep(TDecodeProgress value) { onProgressStep_ = std::move(value); }

    void Assign(const TAbDeflateHelper& source) { *this = source; }

private:
    uint32_t optionWord_ = 15;
    uint32_t checkWord_ = 0xFFFFFFFF;
    std::string passphrase_;
    int64_t streamSize_ = 0;
    TDecodeProgress onProgressStep_;
};

// The zip format's CRC-32 (reflected polynomial 0xEDB88320). Callers start
// the register at 0xFFFFFFFF and invert it at the end; these steps do neither.
extern const std::array<uint32_t, 256> AbCrc32Table;
uint32_t UpdateCrc32Byte(uint8_t value, uint32_t crc);
// A count of 0 or less leaves the register unchanged.
void UpdateCrc32(uint32_t& crc, const void* buffer, int32_t count);

}  // namespace orvik
