// A plain, unsorted list of text lines that loads and saves text files.
#pragma once

#include <string>
#include <vector>

namespace orvik {

class TStringList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    // Index out of range raises EListError.
    const std::u16string& operator[](int index) const;
    void Set(int index, std::u16string line);
    void Add(std::u16string line) { lines_.push_back(std::move(line)); }
    void Clear() { lines_.clear(); }
    const std::vector<std::u16string>& Lines() const { return lines_; }

    // Detects a byte order mark (UTF-16 LE, UTF-16 BE, UTF-8, in that order),
    // else decodes the ANSI code page. Lines end at CR LF, lone CR or lone LF.
    // The file is opened share-deny-write.
    void LoadFromFile(const std::u16string& fileName);
    // ANSI code page, no byte order mark, CR LF after every line.
    void SaveToFile(const std::u16string& fileName) const;
    // Decoding and encoding without a file (what Load/Save use).
    void SetTextFromBytes(const std::string& bytes);
    std::string ToAnsiBytes() const;

private:
    std::vector<std::u16string> lines_;
};

}  // namespace orvik
