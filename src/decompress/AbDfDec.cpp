#include "decompress/AbDfDec.h"

#include "decompress/AbDfCryS.h"
#include "decompress/AbDfHufD.h"
#include "decompress/AbDfOutW.h"
#include "decompress/AbDfStrm.h"
#include "decompress/CpuFeatures.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace orvik {

namespace {

using namespace AbDfEntry;

[[noreturn]] void RaiseInflate(const char16_t* text) { throw EDecodeError(TDecodeErrorKind::InvalidData, text); }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVIK_INFLATE_BMI2 __attribute__((target("bmi,bmi2")))
#endif

constexpr int32_t kStoredPieceSize = 16384;
constexpr int32_t kMaxLitLenCodes = 286;
constexpr int32_t kMaxDistanceCodes = 32;
// Input from which a decoding step refills up to three times without looking.
constexpr ptrdiff_t kFastInputBytes = 3 * TAbDfInBitStream::kWordSize;

// One inflation: the reader, the window and the trees of dynamic blocks,
// which are rebuilt for every block.
class TAbDfInflater {
public:
    TAbDfInflater(TAbDfInBitStream& reader, TAbDfOutputWindow& window, bool deflate64)
        : reader_(reader),
          window_(window),
          deflate64_(deflate64),
          distanceTree_(deflate64 ? kMaxDistanceCodes : 30, 15, AbDfDistanceMeanings) {}

    void Run();

private:
    void InflateStoredBlock();
    void InflateDynamicBlock();
    void ReadLitDistCodeLengths(int32_t total);
    void DecodeData(const TAbDfDecodeHuffmanTree& litLenTree, const TAbDfDecodeHuffmanTree& distanceTree);
    template <bool kDeflate64>
    void DecodeSymbols(const TAbDfDecodeHuffmanTree& litLenTree, const TAbDfDecodeHuffmanTree& distanceTree);
    // Decodes symbols while the state of the input and the window allows;
    // true at the end of the block.
    template <bool kDeflate64, bool kCareful>
    bool DecodeRun(TAbDfDecodeView litLen, TAbDfDecodeView distances);
    // The fast run, built a second time for processors with BMI2 (shifts
    // by a register count in one instruction) and chosen when it starts.
    template <bool kDeflate64>
    bool DecodeFastRun(TAbDfDecodeView litLen, TAbDfDecodeView distances);
#ifdef ORVIK_INFLATE_BMI2
    template <bool kDeflate64>
    ORVIK_INFLATE_BMI2 bool DecodeFastRunBmi2(TAbDfDecodeView litLen, TAbDfDecodeView distances);
#endif

    TAbDfInBitStream& reader_;
    TAbDfOutputWindow& window_;
    bool deflate64_;
    TAbDfDecodeHuffmanTree codeLengthTree_{kAbDfCodeLengthSymbols, 7, AbDfCodeLengthMeanings};
    TAbDfDecodeHuffmanTree litLenTree_{kMaxLitLenCodes, 15, AbDfLitLenMeanings};
    TAbDfDecodeHuffmanTree distanceTree_;
    std::array<uint8_t, kMaxLitLenCodes + kMaxDistanceCodes> codeLengths_{};
};

void TAbDfInflater::Run() {
    bool finalBlock;
    do {
        finalBlock = reader_.ReadBit() != 0;
        switch (reader_.ReadBits(2)) {
        case 0: InflateStoredBlock(); break;
        case 1: DecodeData(StaticLitLenTree, StaticDistTree); break;
        case 2: InflateDynamicBlock(); break;
        default: RaiseInflate(u"starting new block, but invalid block type [Inflate]");
        }
    } while (!finalBlock);
}

void TAbDfInflater::InflateStoredBlock() {
    reader_.SkipToByteBoundary();
    uint8_t header[4];
    reader_.ReadBuffer(header, 4);
    const uint32_t length = header[0] | header[1] << 8;
    const uint32_t notLength = header[2] | header[3] << 8;
    if (notLength != (~length & 0xFFFF))
        RaiseInflate(u"invalid stored block (length and NOT length do not match) [InflateStoredBlock]");
    // Straight from the reader into the window.
    for (uint32_t remaining = length; remaining > 0;) {
        uint8_t* out = window_.Position();
        if (out >= window_.SlidePoint())
            out = window_.Slide(out);
        const auto piece =
            static_cast<int32_t>(std::min<ptrdiff_t>({remaining, kStoredPieceSize, window_.SlidePoint() - out}));
        reader_.ReadBuffer(out, piece);
        window_.SetPosition(out + piece);
        remaining -= piece;
    }
}

void TAbDfInflater::InflateDynamicBlock() {
    const int32_t litLenCount = static_cast<int32_t>(reader_.ReadBits(5)) + 257;
    const int32_t distanceCount = static_cast<int32_t>(reader_.ReadBits(5)) + 1;
    const int32_t codeLengthCount = static_cast<int32_t>(reader_.ReadBits(4)) + 4;
    if (litLenCount > kMaxLitLenCodes)
        RaiseInflate(u"count of literal codes in dynamic block is greater than 286 [InflateDynamicBlock]");
    if (!deflate64_ && distanceCount > 30)
        RaiseInflate(u"count of distance codes in dynamic block is greater than 30 [InflateDynamicBlock]");

    std::array<uint8_t, kAbDfCodeLengthSymbols> codeLengthLengths{};
    for (int32_t i = 0; i < codeLengthCount; ++i)
        codeLengthLengths[AbDfCodeLengthOrder[i]] = static_cast<uint8_t>(reader_.ReadBits(3));
    codeLengthTree_.Build(codeLengthLengths, 0, kAbDfCodeLengthSymbols);

    ReadLitDistCodeLengths(litLenCount + distanceCount);
    litLenTree_.Build(codeLengths_, 0, litLenCount);
    distanceTree_.Build(codeLengths_, litLenCount, distanceCount);
    DecodeData(litLenTree_, distanceTree_);
}

void TAbDfInflater::ReadLitDistCodeLengths(int32_t total) {
    codeLengths_.fill(0);
    const int32_t lookupBits = codeLengthTree_.LookupBitLength();
    int32_t position = 0;
    while (position < total) {
        const uint32_t bits = reader_.PeekBits(lookupBits + 7);
        const uint32_t entry = codeLengthTree_.Decode(bits & ((1u << lookupBits) - 1));
        const uint32_t symbol = entry & 0xFFFF;
        const auto codeLength = static_cast<int32_t>((entry >> 16) & 0xFF);
        if (symbol > 18)
            RaiseInflate(u"decoded a symbol not between 0 and 18 {ReadLitDistCodeLengths}");
        if (codeLength == 0 || codeLength > lookupBits)
            RaiseInflate(u"decoded a code length out of range {ReadLitDistCodeLengths}");
        const uint32_t extra = bits >> codeLength;
        if (symbol < 16) {
            codeLengths_[position++] = static_cast<uint8_t>(symbol);
            reader_.DiscardBits(codeLength);
        } else if (symbol == 16) {
            if (position == 0)
                RaiseInflate(u"repeat code 16 with no previous code length {ReadLitDistCodeLengths}");
            const int32_t repeat = 3 + static_cast<int32_t>(extra & 3);
            if (position + repeat > total)
                RaiseInflate(u"repeat code 16 runs past the end of the code lengths {ReadLitDistCodeLengths}");
            std::fill_n(codeLengths_.begin() + position, repeat, codeLengths_[position - 1]);
            position += repeat;
            reader_.DiscardBits(codeLength + 2);
        } else if (symbol == 17) {
            // Zero runs leave the list as it is; one reaching past the total ends it.
            position += 3 + static_cast<int32_t>(extra & 7);
            reader_.DiscardBits(codeLength + 3);
        } else {
            position += 11 + static_cast<int32_t>(extra & 0x7F);
            reader_.DiscardBits(codeLength + 7);
        }
    }
}

void TAbDfInflater::DecodeData(const TAbDfDecodeHuffmanTree& litLenTree, const TAbDfDecodeHuffmanTree& distanceTree) {
    if (deflate64_)
        DecodeSymbols<true>(litLenTree, distanceTree);
    else
        DecodeSymbols<false>(litLenTree, distanceTree);
}

template <bool kDeflate64>
void TAbDfInflater::DecodeSymbols(const TAbDfDecodeHuffmanTree& litLenTree,
                                  const TAbDfDecodeHuffmanTree& distanceTree) {
    const TAbDfDecodeView litLen = litLenTree.View();
    const TAbDfDecodeView distances = distanceTree.View();
    for (;;) {
        if (window_.Position() >= window_.SlidePoint()) [[unlikely]]
            window_.Slide(window_.Position());
        const bool blockEnded = reader_.Cursor().end - reader_.Cursor().next >= kFastInputBytes
                                    ? DecodeFastRun<kDeflate64>(litLen, distances)
                                    : DecodeRun<kDeflate64, true>(litLen, distances);
        if (blockEnded)
            return;
    }
}

template <bool kDeflate64>
bool TAbDfInflater::DecodeFastRun(TAbDfDecodeView litLen, TAbDfDecodeView distances) {
#ifdef ORVIK_INFLATE_BMI2
    if (HasCpuFeature(TCpuFeature::cfBmi2))
        return DecodeFastRunBmi2<kDeflate64>(litLen, distances);
#endif
    return DecodeRun<kDeflate64, false>(litLen, distances);
}

#ifdef ORVIK_INFLATE_BMI2
template <bool kDeflate64>
bool TAbDfInflater::DecodeFastRunBmi2(TAbDfDecodeView litLen, TAbDfDecodeView distances) {
    return DecodeRun<kDeflate64, false>(litLen, distances);
}
#endif

// The hot loop. The reader's cursor and the window's position live in
// locals and go back before every call that may raise or look at them.
// While the whole-word refills of a step fit in the input, a refill always
// yields at least 56 bits, enough for two literals or a literal and a length,
// and then for a distance: that run decodes without counting the bits held,
// until the window must slide or the input runs short. Near the end of the
// input each step checks every count and the run is a single step.
template <bool kDeflate64, bool kCareful>
__attribute__((always_inline)) inline bool TAbDfInflater::DecodeRun(TAbDfDecodeView litLen, TAbDfDecodeView distances) {
    TAbDfBitCursor in;
    CopyCursor(reader_.Cursor(), in);
    uint8_t* out = window_.Position();
    const uint8_t* const start = window_.Start();
    // The last input position of a fast run; a careful run never reads it.
    const uint8_t* const fastInputEnd = in.end - (kCareful ? 0 : kFastInputBytes);
    uint8_t* const slidePoint = window_.SlidePoint();

    // Inlined, so that the cursor is stored only on the way out.
    const auto fail = [&](const char16_t* text) __attribute__((always_inline)) {
        CopyCursor(in, reader_.Cursor());
        window_.SetPosition(out);
        RaiseInflate(text);
    };
    const auto refill = [&] {
        if (!kCareful || TAbDfInBitStream::CanRefillWord(in)) {
            TAbDfInBitStream::RefillWord(in);
        } else {
            CopyCursor(in, reader_.Cursor());
            window_.SetPosition(out);
            reader_.FillBits();
            CopyCursor(reader_.Cursor(), in);
        }
    };
    const auto consume = [&](uint32_t count) {
        if (kCareful && in.bitsHeld < count)
            fail(u"no more compressed data in stream [TAbDfInBitStream.DiscardBits]");
        in.bitBuffer >>= count;
        in.bitsHeld -= count;
    };
    // Bits of the entry's extra value, above its code.
    const auto extraValue = [&](uint64_t entry) {
        const uint64_t codeAndExtra = in.bitBuffer & ((uint64_t{1} << Consumed(entry)) - 1);
        return static_cast<uint32_t>(codeAndExtra >> CodeLengthShift(entry));
    };

    // A fast run holds at least a whole code at every lookup, so the lookup
    // need not wait for the refill that follows it.
    if (!kCareful)
        refill();
    bool blockEnded = false;
    do {
        if (kCareful)
            refill();
        uint64_t entry = litLen.Lookup(in.bitBuffer);
        if (!kCareful)
            refill();
        if (entry & kLiteral) {
            consume(Consumed(entry));
            *out++ = static_cast<uint8_t>(Value(entry));
            entry = litLen.Lookup(in.bitBuffer);
            if (entry & kLiteral) {
                consume(Consumed(entry));
                *out++ = static_cast<uint8_t>(Value(entry));
                continue;
            }
        }
        uint32_t length;
        if (entry & kSpecial) [[unlikely]] {
            const uint32_t symbol = Symbol(entry);
            if (symbol == 256) {
                consume(CodeLength(entry));
                blockEnded = true;
                break;
            }
            if (symbol != 285)
                fail(u"decoded an invalid length symbol: greater than 285 [DecodeData]");
            if (!kDeflate64) {
                consume(CodeLength(entry));
                length = 258;
            } else {
                length = Value(entry) + extraValue(entry);
                consume(Consumed(entry));
                if (!kCareful)
                    refill();  // its 16 extra bits leave less than a code
            }
        } else {
            length = Value(entry) + extraValue(entry);
            consume(Consumed(entry));
        }

        if (kCareful && in.bitsHeld < 32)
            refill();
        const uint64_t distanceEntry = distances.Lookup(in.bitBuffer);
        if (!kCareful)
            refill();
        if (distanceEntry & kSpecial) [[unlikely]] {
            if (!kDeflate64)
                fail(u"decoded an invalid distance symbol: greater than 29 [DecodeData]");
            if (Symbol(distanceEntry) > 31)
                fail(u"decoded an invalid distance symbol: greater than 31 [DecodeData]");
        }
        const uint32_t distance = Value(distanceEntry) + extraValue(distanceEntry);
        consume(Consumed(distanceEntry));
        if (distance > static_cast<uint64_t>(out - start)) [[unlikely]]
            fail(u"distance reaches back before the start of the output [DecodeData]");
        out = AbDfCopyMatch(out, length, distance);
    } while (!kCareful && out < slidePoint && in.next <= fastInputEnd);
    CopyCursor(in, reader_.Cursor());
    window_.SetPosition(out);
    return blockEnded;
}

// Runs `step`; its failure counts only when nothing failed before.
template <class Step>
void Cleanup(Step step, std::exception_ptr& failure) {
    try {
        step();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

}  // namespace

uint32_t Inflate(TStream* source, TStream* destination, const TAbDeflateHelper& helper) {
    ORVIK_ASSERT(source != nullptr, u"Deflate: aSource stream cannot be nil");
    ORVIK_ASSERT(destination != nullptr, u"Deflate: aDest stream cannot be nil");
    TAbDeflateHelper options;
    options.Assign(helper);

    std::unique_ptr<TAbDfDecryptStream> decrypter;
    TStream* input = source;
    if (!options.Passphrase().empty()) {
        decrypter = std::make_unique<TAbDfDecryptStream>(source, options.CheckWord(), options.Passphrase());
        if (!decrypter->CheckHeader())
            throw EDecodeError(TDecodeErrorKind::WrongPassword,
                               u"Inflate: stream is encrypted but passphrase is wrong");
        input = decrypter.get();
    }

    TAbDfInBitStream reader(input, options.StreamSize(), options.OnProgressStep());
    TAbDfOutputWindow window(destination, options.Deflate64());
    uint32_t crc = 0;
    std::exception_ptr failure;
    try {
        TAbDfInflater(reader, window, options.Deflate64()).Run();
        crc = window.WindowChecksum();
    } catch (...) {
        failure = std::current_exception();
    }
    // The destination gets everything decoded up to a failure, and the
    // source gives back what was read ahead.
    Cleanup([&] { window.Release(); }, failure);
    Cleanup([&] { reader.Release(); }, failure);
    if (!failure)
        return crc;
    try {
        std::rethrow_exception(failure);
    } catch (const EDecodeError& error) {
        if (error.Kind == TDecodeErrorKind::Abort)
            return 0;
        throw EDecodeError(error.Kind, error.Message(), reader.ConsumedBytes());
    }
}

}  // namespace orvik
