// What the manifest of the interop fixtures says this reader answers for
// each archive (its reader_* fields, with the stored name bytes). A small
// JSON reader of its own keeps the fields this test needs in one place.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvik::test {

// One entry as the manifest records it; nameBytes are the raw stored name bytes decoded from hex.
struct ReaderEntry {
    std::string nameBytes;  // stored bytes, from name_hex
    std::string readerName;  // UTF-8
    int method = 0;
    int64_t size = 0;
    uint32_t crc32 = 0;
    bool isFolder = false;
    bool encrypted = false;
    int readerHost = 0;
    int readerVersionNeeded = 0;
};

struct ReaderArchive {
    std::string archive;
    // True only when reader_open is exactly "ok"; a missing field counts as false.
    bool opens = false;
    std::string openError;
    int entryCount = 0;
    std::vector<ReaderEntry> entries;
};

// A lenient parser: commas and colons are skipped like whitespace, so an object's keys and values
// alternate by position and malformed structure is not detected.
class JsonValue {
public:
    static JsonValue Parse(const std::string& text) {
        size_t at = 0;
        return ParseValue(text, at);
    }
    // A missing key yields a shared empty value, so chains such as a["x"].Text() give "", 0 or
    // false instead of failing.
    const JsonValue& operator[](const std::string& key) const {
        static const JsonValue none;
        const auto found = object_.find(key);
        return found == object_.end() ? none : found->second;
    }
    const std::vector<JsonValue>& Items() const { return list_; }
    const std::string& Text() const { return text_; }
    double Number() const { return number_; }
    bool Flag() const { return flag_; }

private:
    static void Skip(const std::string& s, size_t& at) {
        while (at < s.size() && std::string(" \t\r\n,:").find(s[at]) != std::string::npos)
            ++at;
    }
    static JsonValue ParseValue(const std::string& s, size_t& at) {
        Skip(s, at);
        JsonValue value;
        // at() throws std::out_of_range when the text ends inside a value.
        const char c = s.at(at);
        if (c == '{') {
            for (++at, Skip(s, at); s.at(at) != '}'; Skip(s, at)) {
                // A key is parsed as an ordinary value and only its text is kept.
                const std::string key = ParseValue(s, at).text_;
                // emplace keeps the first value when a key repeats.
                value.object_.emplace(key, ParseValue(s, at));
            }
            ++at;
        } else if (c == '[') {
            for (++at, Skip(s, at); s.at(at) != ']'; Skip(s, at))
                value.list_.push_back(ParseValue(s, at));
            ++at;
        } else if (c == '"') {
            value.text_ = ParseString(s, at);
        } else if (s.compare(at, 4, "true") == 0 || s.compare(at, 5, "false") == 0) {
            value.flag_ = c == 't';
            at += value.flag_ ? 4 : 5;
        } else if (s.compare(at, 4, "null") == 0) {
            at += 4;
        } else {
            size_t used = 0;
            // stod reads at most 32 characters and reports how many it used; it throws on any
            // character that cannot start a number.
            value.number_ = std::stod(s.substr(at, 32), &used);
            at += used;
        }
        return value;
    }
    // Escapes of the manifest: \" \\ \/ \n \t \r and \uXXXX (as UTF-8).
    static std::string ParseString(const std::string& s, size_t& at) {
        std::string out;
        for (++at; s.at(at) != '"'; ++at) {
            if (s[at] != '\\') {
                out.push_back(s[at]);
                continue;
            }
            const char e = s.at(++at);
            if (e != 'u') {
                out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e);
                continue;
            }
            // Reads the four hex digits after 'u'; at then rests on the last digit and the loop
            // step moves past it.
            uint32_t cp = std::stoul(s.substr(at + 1, 4), nullptr, 16);
            at += 4;
            if (cp >= 0xD800 && cp < 0xDC00) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (std::stoul(s.substr(at + 3, 4), nullptr, 16) - 0xDC00);
                at += 6;
            }
            AppendUtf8(out, cp);
        }
        ++at;
        return out;
    }
    static void AppendUtf8(std::string& out, uint32_t cp) {
        // tail is the number of continuation bytes: 0xE9 has tail 1, so it is written as 0xC0|0x03
        // = 0xC3, then 0x80|0x29 = 0xA9.
        const int tail = cp < 0x80 ? 0 : cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
        static const uint8_t lead[] = {0x00, 0xC0, 0xE0, 0xF0};
        out.push_back(static_cast<char>(lead[tail] | (cp >> (6 * tail))));
        for (int i = tail - 1; i >= 0; --i)
            out.push_back(static_cast<char>(0x80 | ((cp >> (6 * i)) & 0x3F)));
    }

    std::map<std::string, JsonValue> object_;
    std::vector<JsonValue> list_;
    std::string text_;
    double number_ = 0;
    bool flag_ = false;
};

// Converts pairs of hex digits, so "4142" gives "AB"; a trailing odd digit is dropped.
inline std::string BytesOfHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The root must be a list of archive objects; a list of entries whose keys are absent yields
// zeros, but an absent crc32 makes stoul throw.
inline std::vector<ReaderArchive> ParseReaderManifest(const std::string& json) {
    std::vector<ReaderArchive> archives;
    const JsonValue root = JsonValue::Parse(json);
    for (const JsonValue& a : root.Items()) {
        ReaderArchive archive;
        archive.archive = a["archive"].Text();
        archive.opens = a["reader_open"].Text() == "ok";
        archive.openError = a["reader_open_error"].Text();
        archive.entryCount = static_cast<int>(a["reader_entry_count"].Number());
        for (const JsonValue& e : a["entries"].Items()) {
            ReaderEntry entry;
            entry.nameBytes = BytesOfHex(e["name_hex"].Text());
            entry.readerName = e["reader_name"].Text();
            entry.method = static_cast<int>(e["method"].Number());
            entry.size = static_cast<int64_t>(e["size"].Number());
            entry.crc32 = static_cast<uint32_t>(std::stoul(e["crc32"].Text(), nullptr, 16));
            entry.isFolder = e["is_folder"].Flag();
            entry.encrypted = e["encrypted"].Flag();
            entry.readerHost = static_cast<int>(e["reader_host"].Number());
            entry.readerVersionNeeded = static_cast<int>(e["reader_version_needed"].Number());
            archive.entries.push_back(std::move(entry));
        }
        archives.push_back(std::move(archive));
    }
    return archives;
}

}  // namespace orvik::test
