// The per-user registry as a text file in the registry-export format:
// "REGEDIT4" (hex text in the ANSI page), "Windows Registry Editor Version
// 5.00" (hex text in UTF-16 LE), or Wine's user.reg ("WINE REGISTRY
// Version 2": key names relative to HKEY_CURRENT_USER with escaped
// backslashes, str(2):"..." for expandable text).
#include "platform/Registry.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/Text.h"

#include <cstdlib>
#include <optional>

namespace orvik {

namespace {

// Chosen from the file's first line; it decides how hex(1)/hex(2) bytes are decoded and how
// section names are read.
enum class TRegFlavour { Regedit4, Regedit5, Wine };

// A value as parsed: text is true for quoted strings, str(2), hex(1) and hex(2), and only those
// fill data; any other type leaves it empty.
struct TRegValue {
    bool text = false;   // text or expandable text
    bool empty = false;  // no data bytes at all
    std::u16string data;
};

// Returns -1 for a character that is not a hex digit, which callers skip or stop on.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads a quoted string starting at `i` (on the opening quote); `i` ends
// past the closing quote. Backslash escapes as regedit and Wine write them.
std::u16string ReadQuoted(std::u16string_view line, size_t& i) {
    std::u16string out;
    // Stops at the closing quote or at the end of the line; an unclosed string is read to the end
    // of the line.
    for (++i; i < line.size() && line[i] != u'"'; ++i) {
        // A backslash as the last character of the line is kept literally.
        if (line[i] != u'\\' || i + 1 >= line.size()) {
            out += line[i];
            continue;
        }
        const char16_t escaped = line[++i];
        switch (escaped) {
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'0': out += u'\0'; break;
        // Takes up to four hex digits and stops early at a non-digit: "\x41" gives 'A' and
        // "\x263a" gives U+263A.
        case u'x': {
            char16_t value = 0;
            for (int digits = 0; digits < 4 && i + 1 < line.size() && HexDigit(line[i + 1]) >= 0; ++digits)
                value = static_cast<char16_t>(value * 16 + HexDigit(line[++i]));
            out += value;
            break;
        }
        // Any other escaped character stands for itself, so "\\" gives a backslash and "\"" gives
        // a quote.
        default: out += escaped;
        }
    }
    // Steps past the closing quote, so the caller's index lands on what follows, such as '='.
    ++i;
    return out;
}

// Pairs hex digits into bytes and ignores commas, spaces and anything else: "41,00,42" gives 0x41
// 0x00 0x42. A lone final digit is dropped.
std::string HexBytes(std::u16string_view list) {
    std::string bytes;
    int high = -1;
    for (const char16_t c : list) {
        const int digit = HexDigit(c);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return bytes;
}

// The text is cut at the first NUL; when there is none, find returns npos and the whole text is
// kept.
std::u16string UpToNul(std::u16string text) { return text.substr(0, text.find(u'\0')); }

// REGEDIT4 bytes are in the ANSI code page; the other flavours pair bytes as UTF-16 LE, so 41 00
// 42 00 00 00 gives "AB". An odd final byte is ignored.
std::u16string HexText(const std::string& bytes, TRegFlavour flavour) {
    if (flavour == TRegFlavour::Regedit4)
        return UpToNul(AnsiToUnicode(bytes));
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return UpToNul(text);
}

// The data after "name=": nothing for a deletion ("-").
std::optional<TRegValue> ParseData(std::u16string_view data, TRegFlavour flavour) {
    const std::u16string trimmed = Trim(data);
    std::u16string_view d = trimmed;
    size_t i = 0;
    // A deletion yields nullopt; FindValue stores that, so an earlier value for the name is
    // forgotten.
    if (d == u"-")
        return std::nullopt;
    if (d.starts_with(u'"'))
        return TRegValue{true, false, UpToNul(ReadQuoted(d, i))};
    if (d.starts_with(u"str(2):\"")) {
        // Index 7 is the quote after "str(2):", which ReadQuoted expects to start on.
        i = 7;
        return TRegValue{true, false, UpToNul(ReadQuoted(d, i))};
    }
    // Only hex(1) and hex(2) hold text. Other hex types become non-text, and "hex(2):" with no
    // bytes is marked empty.
    const bool hexText = d.starts_with(u"hex(1):") || d.starts_with(u"hex(2):");
    if (d.starts_with(u"hex")) {
        const std::string bytes = HexBytes(d.substr(d.find(u':') + 1));
        return TRegValue{hexText, bytes.empty(), hexText ? HexText(bytes, flavour) : u""};
    }
    // Covers dword and any other form; ReadCurrentUserString throws for such a value.
    return TRegValue{false, false, u""};
}

// Keys are compared in upper case with outer backslashes trimmed: "\Software\X\" gives
// "SOFTWARE\X".
std::u16string NormalKey(std::u16string_view key) {
    std::u16string out = OsUpperCase(key);
    while (out.starts_with(u'\\'))
        out.erase(0, 1);
    while (out.ends_with(u'\\'))
        out.pop_back();
    return out;
}

// The HKEY_CURRENT_USER key a section header names, or nothing for another
// root or a deletion.
std::optional<std::u16string> SectionKey(std::u16string_view line, TRegFlavour flavour) {
    const size_t close = line.rfind(u']');
    if (close == std::u16string_view::npos)
        return std::nullopt;
    std::u16string_view name = line.substr(1, close - 1);
    // Wine headers are relative to HKEY_CURRENT_USER with backslashes escaped, so the name is
    // quoted and run through ReadQuoted: "Software\\X" gives "SOFTWARE\X".
    if (flavour == TRegFlavour::Wine) {
        // Appended piece by piece: GCC 12 at -O3 misreads literal + string
        // as an overlapping copy (-Wrestrict).
        std::u16string quoted(1, u'"');
        quoted.append(name).push_back(u'"');
        size_t i = 0;
        return NormalKey(ReadQuoted(quoted, i));
    }
    const std::u16string upper = OsUpperCase(name);
    // The prefix is matched in upper case; any other root gives nullopt, so its values are never
    // matched.
    for (const std::u16string root : {u"HKEY_CURRENT_USER\\", u"HKCU\\"})
        if (upper.starts_with(root))
            return NormalKey(name.substr(root.size()));
    return std::nullopt;
}

// Lines with hex continuations ("...,\" + indented rest) joined.
std::vector<std::u16string> LogicalLines(const TStringList& file) {
    std::vector<std::u16string> lines;
    bool continues = false;
    for (const auto& raw : file.Lines()) {
        std::u16string line = Trim(raw);
        if (continues)
            lines.back() += line;
        else
            lines.push_back(line);
        continues = line.ends_with(u'\\') && lines.back().find(u"=hex") != std::u16string::npos;
        if (continues)
            lines.back().pop_back();
    }
    return lines;
}

// Only the first line decides; an empty file or any other header counts as Regedit5.
TRegFlavour FlavourOf(const std::vector<std::u16string>& lines) {
    const std::u16string first = lines.empty() ? u"" : OsUpperCase(lines.front());
    if (first.starts_with(u"REGEDIT4"))
        return TRegFlavour::Regedit4;
    return first.starts_with(u"WINE REGISTRY") ? TRegFlavour::Wine : TRegFlavour::Regedit5;
}

// Scans the whole file, and a later line overrides an earlier one: the last assignment in any
// section for the key wins, and a later "[-key]" clears it. This is what lets AppendSection just
// append.
std::optional<TRegValue> FindValue(const std::vector<std::u16string>& lines, const std::u16string& key,
                                   const std::u16string& valueName) {
    const TRegFlavour flavour = FlavourOf(lines);
    const std::u16string wantedKey = NormalKey(key);
    const std::u16string wantedName = OsUpperCase(valueName);
    std::optional<TRegValue> found;
    bool inKey = false;
    for (const auto& line : lines) {
        // "[-key]" removes the key with its values.
        if (line.starts_with(u"[-")) {
            // The '-' is removed so that SectionKey parses the header as an ordinary section.
            if (SectionKey(u"[" + line.substr(2), flavour) == wantedKey)
                found.reset();
            inKey = false;
            continue;
        }
        if (line.starts_with(u'[')) {
            inKey = SectionKey(line, flavour) == wantedKey;
            continue;
        }
        // Only lines with a quoted name, or @= for the default value, are assignments.
        if (!inKey || !(line.starts_with(u'"') || line.starts_with(u"@=")))
            continue;
        size_t i = 0;
        // '@' is the default value, whose name is empty; i = 1 puts the index on its '='.
        const std::u16string name = line.starts_with(u'@') ? (i = 1, u"") : ReadQuoted(line, i);
        // Names are compared in upper case; a line without '=' right after its name is skipped.
        if (i < line.size() && line[i] == u'=' && OsUpperCase(name) == wantedName)
            found = ParseData(std::u16string_view(line).substr(i + 1), flavour);
    }
    return found;
}

std::u16string RegistryFileName() {
    const char* fileName = std::getenv("ORVIK_REGISTRY");
    // An unset variable gives an empty name, which makes writes report failure.
    return fileName == nullptr ? u"" : FromHostPath(fileName);
}

// Escapes backslashes and quotes, the reverse of ReadQuoted for those two: a\b becomes "a\\b".
std::u16string Quoted(const std::u16string& text) {
    std::u16string quoted(1, u'"');
    for (const char16_t c : text) {
        if (c == u'\\' || c == u'"')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

// The key's section header as the file's flavour writes it.
std::u16string SectionHeader(const std::u16string& key, TRegFlavour flavour, const char16_t* mark) {
    if (flavour != TRegFlavour::Wine)
        return u"[" + std::u16string(mark) + u"HKEY_CURRENT_USER\\" + key + u"]";
    const std::u16string quoted = Quoted(key);
    // Wine sections are relative to HKEY_CURRENT_USER; the backslashes are escaped as in a quoted
    // string, but the quotes are not kept.
    return u"[" + std::u16string(mark) + quoted.substr(1, quoted.size() - 2) + u"]";
}

// Appends a section for `key` (or its removal) with these lines; the file
// is written back whole as UTF-8 with its mark, which the reader detects.
bool AppendSection(const std::u16string& key, const char16_t* mark, const std::u16string& line) {
    const std::u16string fileName = RegistryFileName();
    if (fileName.empty())
        return false;
    try {
        TStringList file;
        if (FileExists(fileName))
            file.LoadFromFile(fileName);
        // A missing or empty file starts with the version 5.00 header.
        if (file.Count() == 0)
            file.Add(u"Windows Registry Editor Version 5.00");
        // The flavour is taken from the existing header, so the new section uses that file's
        // conventions.
        const TRegFlavour flavour = FlavourOf(file.Lines());
        file.Add(u"");
        file.Add(SectionHeader(key, flavour, mark));
        if (!line.empty())
            file.Add(line);
        std::u16string text;
        for (const std::u16string& each : file.Lines())
            text += each + u"\r\n";
        const std::string bytes = "\xEF\xBB\xBF" + ToUtf8(text);
        // fmCreate rewrites the whole file. Only EStreamError is turned into a false return.
        TFileStream out(fileName, fmCreate);
        out.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

}  // namespace

bool WriteCurrentUserString(const std::u16string& key, const std::u16string& valueName, const std::u16string& text) {
    // A new section is appended rather than editing the old one; FindValue's last-wins rule makes
    // the new value the one read back.
    return AppendSection(key, u"", Quoted(valueName) + u"=" + Quoted(text));
}

bool WriteCurrentUserDword(const std::u16string& key, const std::u16string& valueName, uint32_t value) {
    // 255 is written as dword:000000ff; reading it back as a string throws, because ParseData
    // marks it non-text.
    return AppendSection(key, u"", Quoted(valueName) + u"=" + Format(u"dword:%.8x", {value}));
}

// Appends "[-...]" for the key, which FindValue treats as clearing every earlier value of that
// key.
bool DeleteCurrentUserKey(const std::u16string& key) { return AppendSection(key, u"-", u""); }

std::u16string ReadCurrentUserString(const std::u16string& key, const std::u16string& valueName) {
    const char* fileName = std::getenv("ORVIK_REGISTRY");
    // With no registry file configured or present, the result is an empty string.
    if (fileName == nullptr || *fileName == '\0' || !FileExists(FromHostPath(fileName)))
        return u"";
    TStringList file;
    file.LoadFromFile(FromHostPath(fileName));
    const std::optional<TRegValue> value = FindValue(LogicalLines(file), key, valueName);
    // A deleted value, a missing value, or one with no data bytes reads as empty; a value of a
    // non-text type raises ERegistryException.
    if (!value || value->empty)
        return u"";
    if (!value->text)
        throw ERegistryException(Format(u"Invalid data type for '%s'", {valueName}));
    return value->data;
}

}  // namespace orvik
