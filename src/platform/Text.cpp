/*
 * Converts between UTF-16, UTF-8 and code points, and implements a small printf-like formatter.
 * The UTF-8 path decodes one sequence at a time with DecodeUtf8 and writes each code point with
 * AppendUtf16, which makes surrogate pairs. The other way joins surrogate pairs before AppendUtf8.
 * Format walks the pattern, hands each '%' to ParseSpec, then to the integer, float or text
 * renderer chosen by the type letter, and pads the result to the width; each conversion takes the
 * next argument in order.
 */
#include "platform/Text.h"

#include "platform/Exceptions.h"
#include "platform/FixedPoint.h"

namespace orvik {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes one code point in one to four bytes; the values ToUtf8 passes never exceed 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        // 0x1F600 becomes 0xF600 after the subtraction, then the units 0xD83D and 0xDE00.
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// Decodes one UTF-8 sequence at `i`, advancing it; malformed input (bad
// lead, truncated, overlong, surrogate or out of range) yields U+FFFD for
// the lead byte only.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so they get -1, as
    // continuation bytes 0x80 to 0xBF do.
    const int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    // Leads 0xF5 to 0xFF fall into the 0xE0 branch with extra 2 and are refused here; a sequence
    // running past the end also gives U+FFFD with only its lead consumed.
    if (extra < 0 || (extra == 2 && lead >= 0xF0) || i + static_cast<size_t>(extra) > text.size())
        return kReplacement;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation bytes.
    // For E2 82 AC, c goes 0x02, then 0x82, then 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // E0 80 80 decodes to 0 and is refused as overlong by the table's minimum of 0x800 for two
    // continuation bytes.
    if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    // `i` moves over the continuation bytes only on success, so after a failure the next call
    // starts again at the byte after the lead.
    i += static_cast<size_t>(extra);
    return c;
}

[[noreturn]] void RaiseFormatError(std::u16string_view pattern) {
    throw EInvalidOperation(u"Format '" + std::u16string(pattern) + u"' invalid or incompatible with argument");
}

struct FormatSpec {
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    char16_t type = 0;
};

// Reads "[-][width][.precision]type" after a '%'; `i` ends past the type.
FormatSpec ParseSpec(std::u16string_view pattern, size_t& i) {
    FormatSpec spec;
    auto number = [&] {
        int value = 0;
        while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9')
            value = value * 10 + (pattern[i++] - u'0');
        return value;
    };
    if (i < pattern.size() && pattern[i] == u'-') {
        spec.leftAlign = true;
        ++i;
    }
    if (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9')
        spec.width = number();
    if (i < pattern.size() && pattern[i] == u'.') {
        ++i;
        spec.precision = number();
    }
    if (i >= pattern.size())
        RaiseFormatError(pattern);
    // The type letter is folded to lower case, so %X or %D act as %x or %d; hex digits come out
    // upper case either way.
    spec.type = static_cast<char16_t>(pattern[i] >= u'A' && pattern[i] <= u'Z' ? pattern[i] + 32 : pattern[i]);
    ++i;
    return spec;
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string FormatInteger(const FormatSpec& spec, const FormatArg& arg, std::u16string_view pattern) {
    if (arg.kind != FormatArg::Kind::Int)
        RaiseFormatError(pattern);
    // Negative values print as their 32-bit pattern for %u and %x.
    int64_t value = arg.i;
    // -1 under %x becomes 0xFFFFFFFF and prints "FFFFFFFF"; values below INT32_MIN keep their
    // 64-bit pattern.
    if (spec.type != u'd' && value < 0 && value >= INT32_MIN)
        value = static_cast<uint32_t>(value);
    // As printf's "%.*llX" and "%.*lld": at least `digits` digits, none
    // for a zero with precision 0.
    const bool hex = spec.type == u'x';
    const bool negative = !hex && value < 0;
    // Negating in unsigned arithmetic takes INT64_MIN without signed overflow.
    uint64_t rest = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const unsigned base = hex ? 16 : 10;
    std::u16string text;
    for (; rest != 0; rest /= base)
        text.insert(text.begin(), u"0123456789ABCDEF"[rest % base]);
    // -5 with %.3d gives "-005"; 0 with %.0d gives an empty string.
    const size_t digits = spec.precision < 0 ? 1 : static_cast<size_t>(spec.precision);
    if (text.size() < digits)
        text.insert(0, digits - text.size(), u'0');
    return negative ? u"-" + text : text;
}

std::u16string FormatFloat(const FormatSpec& spec, const FormatArg& arg, std::u16string_view pattern) {
    if (arg.kind == FormatArg::Kind::Text)
        RaiseFormatError(pattern);
    // Integer arguments are taken by %f and converted; the precision is 2 when none is given.
    const double value = arg.kind == FormatArg::Kind::Int ? static_cast<double>(arg.i) : arg.f;
    return Ascii(FixedPointText(value, spec.precision < 0 ? 2 : spec.precision));
}

std::u16string FormatText(const FormatSpec& spec, const FormatArg& arg, std::u16string_view pattern) {
    if (arg.kind != FormatArg::Kind::Text)
        RaiseFormatError(pattern);
    // A precision cuts the text to that many units, as printf's %.3s does.
    return spec.precision < 0 ? arg.s : arg.s.substr(0, static_cast<size_t>(spec.precision));
}

std::u16string Pad(std::u16string text, const FormatSpec& spec) {
    // Width pads with spaces, on the right when '-' is given; text longer than the width stays
    // whole.
    if (spec.width > static_cast<int>(text.size())) {
        const std::u16string fill(static_cast<size_t>(spec.width) - text.size(), u' ');
        text = spec.leftAlign ? text + fill : fill + text;
    }
    return text;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one joins into one code point (D83D DE00 gives
        // 0x1F600) and uses up both units; a surrogate without its partner becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacement;
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        AppendUtf16(out, DecodeUtf8(text, i));
    return out;
}

std::u16string Trim(std::u16string_view text) {
    size_t first = 0;
    size_t last = text.size();
    // Space and every control code count as blank, since all codes up to 32 are trimmed.
    while (first < last && text[first] <= 32)
        ++first;
    while (last > first && text[last - 1] <= 32)
        --last;
    return std::u16string(text.substr(first, last - first));
}

std::u16string AsciiUpperCase(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - (u'a' - u'A'));
    return out;
}

bool SameTextAscii(std::u16string_view a, std::u16string_view b) {
    // Comparing lengths first skips both copies when they differ; folding only a-z never changes a
    // length.
    return a.size() == b.size() && AsciiUpperCase(a) == AsciiUpperCase(b);
}

std::u16string IntToStr(int64_t value) { return Ascii(std::to_string(value)); }

std::u16string Format(std::u16string_view pattern, std::initializer_list<FormatArg> args) {
    std::u16string out;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != u'%') {
            out += pattern[i++];
            continue;
        }
        ++i;
        // "%%" writes one percent sign and takes no argument.
        if (i < pattern.size() && pattern[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        FormatSpec spec = ParseSpec(pattern, i);
        // Too few arguments raise; arguments left over once the pattern ends are ignored.
        if (next == args.end())
            RaiseFormatError(pattern);
        const FormatArg& arg = *next++;
        switch (spec.type) {
        case u'd':
        case u'u':
        case u'x': out += Pad(FormatInteger(spec, arg, pattern), spec); break;
        case u'f': out += Pad(FormatFloat(spec, arg, pattern), spec); break;
        case u's': out += Pad(FormatText(spec, arg, pattern), spec); break;
        // Unknown type letters raise here, and a pattern ending right after '%' has already raised
        // in ParseSpec.
        default: RaiseFormatError(pattern);
        }
    }
    return out;
}

}  // namespace orvik
