/*
 * Builds Deflate bit streams on a TBitWriter and counts every bit written, so that stored blocks
 * can pad to the next byte boundary. Headers, fixed-code symbols, lengths and distances chain into
 * one stream, and InflateString runs finished bytes through the library's Inflate using memory
 * streams.
 */
#include "tests/support/deflate_writer.h"

#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "decompress/AbDfHufD.h"
#include "platform/Stream.h"

namespace orvik::test {

TDeflateWriter& TDeflateWriter::Header(bool final, int type) { return Bits(final ? 1 : 0, 1).Bits(type, 2); }

TDeflateWriter& TDeflateWriter::Stored(bool final, const std::string& data) {
    Header(final, 0);
    // After a 3-bit header this writes 5 zero bits; when the count is already a multiple of 8 it
    // writes none.
    Bits(0, (8 - bitCount_ % 8) % 8);
    const auto length = static_cast<uint32_t>(data.size());
    // LEN low and high byte, then its one's complement in the same order; only the low 16 bits of
    // the size are written.
    for (uint32_t value : {length & 0xFF, length >> 8, ~length & 0xFF, (~length >> 8) & 0xFF})
        Bits(value, 8);
    for (char c : data)
        Bits(static_cast<uint8_t>(c), 8);
    return *this;
}

// Each range has its own base and code width; for example literal 'A' (65) becomes 0x71 in 8 bits,
// and end-of-block 256 becomes seven zero bits.
TDeflateWriter& TDeflateWriter::FixedSymbol(int symbol) {
    if (symbol < 144)
        return Code(0x30 + symbol, 8);
    if (symbol < 256)
        return Code(0x190 + symbol - 144, 9);
    if (symbol < 280)
        return Code(symbol - 256, 7);
    return Code(0xC0 + symbol - 280, 8);
}

TDeflateWriter& TDeflateWriter::FixedLength(int length) {
    // Length 258 goes straight to symbol 285, ahead of the table search.
    if (length == 258)
        return FixedSymbol(285);
    // Walks down from the last table entry to the largest base not above the length; the remainder
    // goes in that entry's extra bits.
    int index = 27;
    while (AbDfLengthBase[index] > length)
        --index;
    return FixedSymbol(257 + index).Bits(length - AbDfLengthBase[index], AbDfLengthExtraBits[index]);
}

TDeflateWriter& TDeflateWriter::FixedDistance(int distance) {
    // The same downward search over 32 distance entries; the symbol is written as a plain 5-bit
    // code, most significant bit first.
    int symbol = 31;
    while (AbDfDistanceBase[symbol] > distance)
        --symbol;
    return Code(symbol, 5).Bits(distance - AbDfDistanceBase[symbol], AbDfDistanceExtraBits[symbol]);
}

TDeflateWriter& TDeflateWriter::Bits(uint32_t value, int count) {
    bits_.Bits(value, count);
    bitCount_ += count;
    return *this;
}

TDeflateWriter& TDeflateWriter::Code(uint32_t code, int count) {
    bits_.Code(code, count);
    bitCount_ += count;
    return *this;
}

TInflateResult InflateString(const std::string& compressed, bool deflate64) {
    TMemoryStream source;
    source.WriteBuffer(compressed.data(), static_cast<int32_t>(compressed.size()));
    source.SetPosition(0);
    TMemoryStream destination;
    TAbDeflateHelper helper;
    if (deflate64)
        helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
    const uint32_t crc = Inflate(&source, &destination, helper);
    const auto& data = destination.Data();
    return {std::string(data.begin(), data.end()), crc};
}

}  // namespace orvik::test
