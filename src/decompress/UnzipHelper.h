// Decoder of the three oldest zip methods: Shrinking, Reducing with factors
// 1 to 4 and Imploding. Defined in four files:
// UnzipHelper.cpp (method choice and the run), Unshrink.cpp, Unreduce.cpp and
// Explode.cpp (one method each).
#pragma once

#include "decompress/AbZipCry.h"
#include "decompress/CompressionMethod.h"
#include "decompress/DecodeError.h"
#include "decompress/DecodeProgress.h"
#include "decompress/LegacyInput.h"
#include "decompress/LegacyOutput.h"
#include "platform/Stream.h"

#include <cstdint>
#include <optional>

namespace orvik {

class TAbUnzipHelper {
public:
    // The input stands at the entry's data; with a decoder, right after the
    // encryption header its password verified. No stream and no decoder is
    // owned.
    TAbUnzipHelper(TStream* input, TAbZDecoder* decoder, TStream* destination);

    TCompressionMethod Method = TCompressionMethod::Shrunk;
    // Imploding: 1 for the 4 KiB and 2 for the 8 KiB dictionary.
    uint8_t DictionarySize = 0;
    // Imploding: 3 when a literal tree is present, else 2.
    uint8_t TreeCount = 0;
    int64_t CompressedSize = 0;
    int64_t UncompressedSize = 0;
    TDecodeProgress OnStepProgress;

    // True for the methods DecodeAll takes.
    static bool Decodes(TCompressionMethod method);

    // Decodes the whole entry; returns the CRC-32 of what was written.
    // Raises EDecodeError with the input offset where decoding stopped.
    uint32_t DecodeAll();

private:
    using TDecodeMethod = void (TAbUnzipHelper::*)();
    TDecodeMethod DecoderOfMethod() const;
    void UnshrinkData();
    void UnreduceData();
    void ExplodeData();

    uint32_t TakeBits(int n) { return input_->TakeBits(n); }
    bool AtEnd() const { return input_->AtEnd(); }
    // Unreduce and explode stop once the entry's size is reached.
    bool OutputComplete() const { return output_->Total() >= UncompressedSize; }

    TStream* source_;
    TAbZDecoder* decoder_;
    TStream* destination_;
    std::optional<TAbLegacyInput> input_;
    std::optional<TAbLegacyOutput> output_;
};

}  // namespace orvik
