/*
 * Turns raw file bytes into a list of UTF-16 lines and back. Loading reads the whole file into a
 * byte string, picks a decoder from its leading byte order mark and splits the decoded text at any
 * of the three line endings. Saving encodes each line to the ANSI code page and ends each with CR
 * LF. Indexed access goes through a bounds check that raises EListError.
 */
#include "platform/StringList.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/Text.h"

namespace orvik {

namespace {

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // Only whole pairs are taken, so a trailing odd byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Little-endian bytes 41 00 give U+0041; big-endian reads 00 41 to the same unit.
        out += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return out;
}

std::u16string DecodeText(std::string_view bytes) {
    // The mark is cut off before decoding, so it never shows up in the first line.
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Utf8ToUnicode(bytes.substr(3));
    return AnsiToUnicode(bytes);
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one ending, while CR CR gives an empty line between the two.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without an ending is kept, and a trailing ending adds no empty line: "a\nb\n"
    // and "a\nb" both give two lines, and empty text gives none.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

}  // namespace

const std::u16string& TStringList::operator[](int index) const {
    CheckIndex(index, Count());
    return lines_[static_cast<size_t>(index)];
}

void TStringList::Set(int index, std::u16string line) {
    CheckIndex(index, Count());
    lines_[static_cast<size_t>(index)] = std::move(line);
}

void TStringList::SetTextFromBytes(const std::string& bytes) { lines_ = SplitLines(DecodeText(bytes)); }

std::string TStringList::ToAnsiBytes() const {
    std::string out;
    for (const auto& line : lines_)
        out += UnicodeToAnsi(line) + "\r\n";
    return out;
}

void TStringList::LoadFromFile(const std::u16string& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    // The string is sized from the stream and read exactly, so a file shorter than its reported
    // size raises EReadError.
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    file.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    SetTextFromBytes(bytes);
}

void TStringList::SaveToFile(const std::u16string& fileName) const {
    const std::string bytes = ToAnsiBytes();
    // fmCreate empties any existing file, and an empty list writes an empty file.
    TFileStream file(fileName, fmCreate);
    file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace orvik
