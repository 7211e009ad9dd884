/*
 * Reads the interop manifest, a JSON list that describes external archives, into TInteropArchive
 * records. A small recursive-descent parser builds a TJson tree from the text, and fields are then
 * looked up by key. A missing key yields a shared null value whose accessors give zero, false or
 * an empty string. InteropFolderIn returns an empty folder when there is no manifest, and
 * LoadInteropManifest returns no archives for an empty folder.
 */
#include "tests/support/interop_manifest.h"

#include "platform/FileSystem.h"
#include "tests/support/whole_file.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace orvik::test {

namespace {

// Just enough JSON for the manifest.
struct TJson {
    // kind tells which of the fields below holds the value; the others keep their defaults.
    enum class TKind { Null, Flag, Number, Text, List, Object } kind = TKind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<TJson> list;
    std::map<std::string, TJson> object;

    // A missing key, or any key on a value that is not an object, gives the static null, so
    // chained lookups never throw.
    const TJson& operator[](const std::string& key) const {
        static const TJson kNull;
        const auto found = object.find(key);
        return found == object.end() ? kNull : found->second;
    }
    bool IsNull() const { return kind == TKind::Null; }
    const std::string& Text() const { return text; }
    double Number() const { return number; }
    bool Flag() const { return flag; }
    const std::vector<TJson>& List() const { return list; }
    // Null becomes nullopt; a present value that is not text gives an empty string.
    std::optional<std::string> OptionalText() const { return IsNull() ? std::nullopt : std::optional(text); }
};

class TJsonParser {
public:
    explicit TJsonParser(const std::string& text) : text_(text) {}

    // Dispatches on the first character after whitespace; anything that is not an object, list,
    // string, true, false or null is parsed as a number, and a consumed null leaves the kind Null.
    TJson Parse() {
        Skip();
        const char c = Peek();
        TJson json;
        if (c == '{') {
            json.kind = TJson::TKind::Object;
            json.object = Object();
        } else if (c == '[') {
            json.kind = TJson::TKind::List;
            json.list = Array();
        } else if (c == '"') {
            json.kind = TJson::TKind::Text;
            json.text = String();
        } else if (Consume("true") || Consume("false")) {
            json.kind = TJson::TKind::Flag;
            // The two words differ in their last two letters: true ends in "ue", false in "se".
            json.flag = text_[pos_ - 1] == 'e' && text_[pos_ - 2] == 'u';
        } else if (!Consume("null")) {
            json.kind = TJson::TKind::Number;
            json.number = Number();
        }
        return json;
    }

private:
    // emplace keeps the first of any duplicate keys, and commas are optional, so a trailing comma
    // before the closing brace is accepted.
    std::map<std::string, TJson> Object() {
        std::map<std::string, TJson> object;
        Expect('{');
        // Next skips whitespace before it looks, so "{ }" is an empty object.
        while (!Next('}')) {
            Skip();
            std::string key = String();
            Expect(':');
            object.emplace(std::move(key), Parse());
            Next(',');
        }
        return object;
    }
    std::vector<TJson> Array() {
        std::vector<TJson> list;
        Expect('[');
        while (!Next(']')) {
            list.push_back(Parse());
            Next(',');
        }
        return list;
    }
    std::string String() {
        Expect('"');
        std::string out;
        // text_.at throws std::out_of_range if the closing quote never comes.
        for (char c = text_.at(pos_++); c != '"'; c = text_.at(pos_++)) {
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            const char escaped = text_.at(pos_++);
            if (escaped == 'u')
                AppendUtf8(out, CodePoint());
            else
                out.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped);
        }
        return out;
    }
    uint32_t CodePoint() {
        uint32_t unit = std::stoul(text_.substr(pos_, 4), nullptr, 16);
        pos_ += 4;
        if (unit >= 0xD800 && unit < 0xDC00 && text_.compare(pos_, 2, "\\u") == 0) {
            const uint32_t low = std::stoul(text_.substr(pos_ + 2, 4), nullptr, 16);
            pos_ += 6;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        return unit;
    }
    // Standard UTF-8 lengths by range; for example 0xE9 becomes 0xC3 0xA9.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | cp >> 6));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | cp >> 12));
            out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | cp >> 18));
            out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    double Number() {
        size_t used = 0;
        // std::stod parses from a window of at most 32 characters, and used says how far to
        // advance; text that does not start with a number throws std::invalid_argument.
        const double value = std::stod(text_.substr(pos_, 32), &used);
        pos_ += used;
        return value;
    }
    void Skip() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    // At the end of the text, at throws std::out_of_range rather than returning a sentinel.
    char Peek() const { return text_.at(pos_); }
    bool Next(char c) {
        Skip();
        if (Peek() != c)
            return false;
        ++pos_;
        return true;
    }
    void Expect(char c) {
        if (!Next(c))
            throw std::runtime_error(std::string("manifest: expected ") + c + " at " + std::to_string(pos_));
    }
    bool Consume(const char* word) {
        const std::string w(word);
        // Near the end, compare sees a shorter run of text, so the word does not match.
        if (text_.compare(pos_, w.size(), w) != 0)
            return false;
        pos_ += w.size();
        return true;
    }

    // Only a reference is held, so the text must outlive the parser.
    const std::string& text_;
    size_t pos_ = 0;
};

std::string BytesOfHex(const std::string& hex) {
    std::string bytes;
    // Takes pairs of hex digits, so "4142" gives "AB"; an odd last digit is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

TInteropEntry EntryOf(const TJson& json) {
    TInteropEntry entry;
    // Missing numeric fields become 0 and missing flags false.
    entry.ReaderIndex = static_cast<int>(json["reader_index"].Number());
    entry.Name = json["name"].Text();
    entry.NameBytes = BytesOfHex(json["name_hex"].Text());
    entry.ReaderName = json["reader_name"].Text();
    entry.Method = static_cast<int>(json["method"].Number());
    entry.Encrypted = json["encrypted"].Flag();
    entry.Password = json["password"].OptionalText();
    entry.Size = static_cast<int64_t>(json["size"].Number());
    // The CRC is hex text, so "cbf43926" gives 0xCBF43926; a missing field is empty and makes
    // std::stoul throw.
    entry.Crc32 = static_cast<uint32_t>(std::stoul(json["crc32"].Text(), nullptr, 16));
    entry.Sha256 = json["sha256"].Text();
    entry.IsFolder = json["is_folder"].Flag();
    entry.ReaderHost = static_cast<int>(json["reader_host"].Number());
    entry.ReaderVersionNeeded = static_cast<int>(json["reader_version_needed"].Number());
    entry.ReaderExtractError = json["reader_extract_error"].OptionalText();
    return entry;
}

}  // namespace

std::u16string InteropFolderIn(const std::string& sharedHostDir) {
    const std::u16string folder = FromHostPath(sharedHostDir + "/fixtures/interop/");
    // An empty result is the signal that there are no interop fixtures.
    return FileExists(folder + u"manifest.json") ? folder : std::u16string();
}

std::vector<TInteropArchive> LoadInteropManifest(const std::u16string& folder) {
    if (folder.empty())
        return {};
    const std::string text = ReadWholeFile(HostPathOf(folder + u"manifest.json"));
    std::vector<TInteropArchive> archives;
    const TJson root = TJsonParser(text).Parse();
    // The root must be a list; any other root has an empty List() and yields no archives.
    for (const TJson& json : root.List()) {
        TInteropArchive archive;
        archive.Archive = json["archive"].Text();
        // Only the exact text "ok" counts as opened.
        archive.ReaderOpens = json["reader_open"].Text() == "ok";
        archive.ReaderOpenError = json["reader_open_error"].OptionalText();
        archive.ReaderEntryCount = static_cast<int>(json["reader_entry_count"].Number());
        for (const TJson& entry : json["entries"].List())
            archive.Entries.push_back(EntryOf(entry));
        archives.push_back(std::move(archive));
    }
    return archives;
}

}  // namespace orvik::test
