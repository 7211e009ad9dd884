/*
 * Judges setup.ini's bytes the way the installer's ANSI reading would treat them.
 * ScriptEncodingProblem rejects non-ASCII UTF-8 text that has no byte order mark.
 * RecordTextWarnings lists each line whose text goes into the uninstall record and contains
 * characters this machine's ANSI code page cannot hold.
 */
#include "pack/ScriptEncoding.h"

#include "platform/CodePage.h"
#include "platform/StringList.h"
#include "platform/Text.h"

#include <algorithm>
#include <string_view>

namespace orvik::pack {

namespace {

bool HasByteOrderMark(std::string_view bytes) {
    // Marks for UTF-8, UTF-16 little-endian and UTF-16 big-endian.
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The number of continuation bytes a UTF-8 lead byte announces, or -1.
int ContinuationCount(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return -1;
}

// Non-ASCII text that is well-formed UTF-8; ANSI text with accented letters
// almost never is.
bool IsNonAsciiUtf8(std::string_view bytes) {
    bool nonAscii = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x80)
            continue;
        nonAscii = true;
        const int count = ContinuationCount(c);
        // A sequence that runs past the end fails, and so does any following byte outside
        // 0x80..0xBF. "café" in ANSI puts 0xE9 before a newline or the end and fails, while its
        // UTF-8 form 0xC3 0xA9 passes.
        if (count < 0 || i + count >= bytes.size())
            return false;
        for (int k = 1; k <= count; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += count;
    }
    // Pure ASCII gives false, so an ASCII script raises no encoding problem.
    return nonAscii;
}

std::u16string CharactersTheAnsiPageLacks(const std::u16string& text) {
    std::u16string lacking;
    for (char16_t c : text) {
        const std::u16string one(1, c);
        // A character is lacking when converting it to ANSI and back does not return it. Each such
        // character is listed once.
        if (AnsiToUnicode(UnicodeToAnsi(one)) != one && lacking.find(c) == std::u16string::npos)
            lacking += c;
    }
    return lacking;
}

bool NamesRecordText(const std::u16string& line, bool inFileSection) {
    // Inside [FILES], every non-comment line with '=' counts. Before that, only a Title= line
    // counts, matched ignoring ASCII case.
    return inFileSection ? line.find(u'=') != std::u16string::npos && !line.starts_with(u';')
                         : SameTextAscii(line.substr(0, 6), u"Title=");
}

}  // namespace

std::optional<std::u16string> ScriptEncodingProblem(const TPackage& package) {
    if (HasByteOrderMark(package.scriptBytes) || !IsNonAsciiUtf8(package.scriptBytes))
        return std::nullopt;
    return u"setup.ini is UTF-8 without a byte order mark, so the installer would read its non-ASCII text in the "
           u"ANSI code page (\"café\" would become \"cafÃ©\"); save it as UTF-8 with a byte order mark, or pack "
           u"a description file, whose setup.ini gets one";
}

std::vector<std::u16string> RecordTextWarnings(const TPackage& package) {
    TStringList script;
    script.SetTextFromBytes(package.scriptBytes);
    std::vector<std::u16string> warnings;
    bool inFileSection = false;
    for (int i = 0; i < script.Count(); ++i) {
        const std::u16string line = Trim(script[i]);
        // Once a line starting with [FILES] is seen, every later line counts as part of that
        // section.
        inFileSection = inFileSection || line.starts_with(u"[FILES]");
        if (!NamesRecordText(line, inFileSection))
            continue;
        const std::u16string lacking = CharactersTheAnsiPageLacks(line);
        // The code page checked and named is the one of the machine running this code.
        if (!lacking.empty())
            warnings.push_back(u"setup.ini line " + IntToStr(i + 1) + u" \"" + line +
                               u"\": the uninstall record is "
                               u"written in the installing system's ANSI code page, and code page " +
                               IntToStr(int(AnsiCodePage())) + u" cannot hold \"" + lacking +
                               u"\"; the record would name them \"?\"");
    }
    return warnings;
}

}  // namespace orvik::pack
