/*
 * Generates repeatable sample data. MakeSample seeds one generator and passes it to the maker for
 * the requested kind. Each maker builds content until it reaches the size, then cuts the result to
 * exactly that size. The same kind, size and seed give the same bytes on every run.
 */
#include "tests/support/sample_data.h"

#include <array>
#include <cmath>
#include <string>

namespace orvik::test {

namespace {

class TRandom {
public:
    // Scrambles the seed with a multiplicative constant; the + 1 means seed 0 starts from state 1,
    // not 0.
    explicit TRandom(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next() {
        // A 64-bit linear congruential step. Returning the high bits avoids the short cycles of an
        // LCG's low bits.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    // Next yields 31 bits, so `limit` must not be zero.
    uint32_t Below(uint32_t limit) { return Next() % limit; }

private:
    uint64_t state_;
};

// Words with a skewed choice, sentences and line breaks.
std::string MakeText(size_t size, TRandom& random) {
    static const std::array<const char*, 48> words = {
        "the",     "of",       "and",     "to",         "in",         "a",        "is",         "that",
        "for",     "it",       "as",      "with",       "be",         "on",       "not",        "this",
        "by",      "are",      "or",      "from",       "at",         "which",    "an",         "but",
        "install", "package",  "library", "folder",     "compiler",   "registry", "version",    "program",
        "license", "software", "copy",    "modify",     "distribute", "terms",    "conditions", "source",
        "object",  "code",     "work",    "permission", "notice",     "warranty", "implied",    "general"};
    std::string text;
    size_t column = 0;
    while (text.size() < size) {
        // pick is uniform over [0, 2304), and its floored square root is the word index. Index k
        // covers picks k*k to (k+1)*(k+1)-1, which is 2k+1 values, so "the" gets 1 of 2304 picks
        // and "general" gets 95.
        const uint32_t pick = random.Below(words.size() * words.size());
        const char* word = words[static_cast<size_t>(std::sqrt(static_cast<double>(pick)))];
        text += word;
        // Counts the word plus its following separator; an added period is not counted.
        column += std::char_traits<char>::length(word) + 1;
        if (random.Below(12) == 0)
            text += '.';
        // Starts a CRLF line once the column passes 70.
        if (column > 70) {
            text += "\r\n";
            column = 0;
        } else {
            text += ' ';
        }
    }
    // The loop can overshoot by one word and separator, so the text is cut to the exact size,
    // possibly mid-word.
    text.resize(size);
    return text;
}

// Instruction-like records: a few opcodes, small immediates, addresses
// that repeat with small changes, zero padding.
std::string MakeExecutable(size_t size, TRandom& random) {
    std::string code;
    // Call targets start from a fixed base and grow by up to 4095 each time, so successive
    // addresses differ by small amounts.
    uint32_t address = 0x401000;
    while (code.size() < size) {
        switch (random.Below(6)) {
        case 0: code += "\x55\x48\x89\xE5"; break;
        case 1:
            code += '\xE8';
            address += random.Below(4096);
            // Copies the address's in-memory bytes, so their order follows the host's byte order.
            code.append(reinterpret_cast<const char*>(&address), 4);
            break;
        case 2:
            code += "\x48\x8B";
            code += static_cast<char>(0x40 + random.Below(64));
            code += static_cast<char>(random.Below(8) * 8);
            break;
        // May append nothing, because Below(16) can return 0.
        case 3: code.append(random.Below(16), '\0'); break;
        case 4:
            code += static_cast<char>(random.Next());
            code += static_cast<char>(random.Next());
            break;
        default: code += "\xC3\x90\x90";
        }
    }
    code.resize(size);
    return code;
}

// Long runs and repeated short patterns.
std::string MakeRepetitive(size_t size, TRandom& random) {
    std::string data;
    while (data.size() < size) {
        if (random.Below(2) == 0) {
            // A run of 100 to 5099 copies of one of the byte values 0 to 3.
            data.append(100 + random.Below(5000), static_cast<char>(random.Below(4)));
        } else {
            std::string pattern;
            // A pattern of 2 to 31 random bytes, repeated 10 to 209 times.
            for (uint32_t i = 0, n = 2 + random.Below(30); i < n; ++i)
                pattern += static_cast<char>(random.Next());
            for (uint32_t i = 0, n = 10 + random.Below(200); i < n; ++i)
                data += pattern;
        }
    }
    data.resize(size);
    return data;
}

std::string MakeIncompressible(size_t size, TRandom& random) {
    std::string data(size, '\0');
    for (char& c : data)
        c = static_cast<char>(random.Next() >> 7);
    return data;
}

}  // namespace

std::string MakeSample(TSampleKind kind, size_t size, uint32_t seed) {
    TRandom random(seed);
    switch (kind) {
    case TSampleKind::skText: return MakeText(size, random);
    case TSampleKind::skExecutable: return MakeExecutable(size, random);
    case TSampleKind::skRepetitive: return MakeRepetitive(size, random);
    // Incompressible data breaks out to the return after the switch, which also handles any value
    // outside the enumerators.
    case TSampleKind::skIncompressible: break;
    }
    return MakeIncompressible(size, random);
}

}  // namespace orvik::test
