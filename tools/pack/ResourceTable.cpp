/*
 * Converts a PE resource directory into a flat list of resources and back. TDirectoryReader walks
 * the type, name and language levels depth first, filling one shared path record and copying it at
 * each data entry. BuildResourceSection sorts the list, and TSectionWriter lays out a whole new
 * section. Resources still in the image keep their old RVA, so the old section must stay mapped.
 */
#include "pack/ResourceTable.h"

#include "pack/LittleEndian.h"
#include "pack/PackError.h"

#include <algorithm>

namespace orvik::pack {

namespace {

constexpr uint32_t kHighBit = 0x80000000;
constexpr uint32_t kDirectoryHeaderSize = 16;
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;

[[noreturn]] void Damaged() { throw EPackError(u"The stub's resource directory is damaged"); }

class TDirectoryReader {
public:
    TDirectoryReader(const TPeImage& image, TPeDirectory directory) : image_(image), directory_(directory) {}

    std::vector<TResource> ReadAll() {
        std::vector<TResource> resources;
        TResource path;
        ReadLevel(0, 0, path, resources);
        return resources;
    }

private:
    // Offsets count from the directory's start. Each read must lie within the directory's size and
    // within some section's raw data.
    uint32_t Get32(uint32_t offset) const {
        if (uint64_t(offset) + 4 > directory_.size)
            Damaged();
        return GetLe(image_.Bytes(), image_.OffsetOf(directory_.rva + offset, 4), 4);
    }
    uint16_t Get16(uint32_t offset) const {
        if (uint64_t(offset) + 2 > directory_.size)
            Damaged();
        return uint16_t(GetLe(image_.Bytes(), image_.OffsetOf(directory_.rva + offset, 2), 2));
    }

    // With the high bit clear, the low 16 bits are an id. With it set, the rest is the offset of a
    // string led by its length in UTF-16 units, such as 4 followed by "ICON".
    TResourceName NameAt(uint32_t entry) const {
        const uint32_t name = Get32(entry);
        if ((name & kHighBit) == 0)
            return {u"", uint16_t(name)};
        const uint32_t at = name & ~kHighBit;
        std::u16string text(Get16(at), u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = char16_t(Get16(uint32_t(at + 2 + 2 * i)));
        return {text, 0};
    }

    // Level 0 lists types, 1 names, 2 languages, whose entries are data.
    void ReadLevel(int level, uint32_t at, TResource& path, std::vector<TResource>& resources) {
        // The header's last two words count named entries and id entries. The entries follow the
        // 16-byte header, 8 bytes each.
        const uint32_t count = uint32_t(Get16(at + 12)) + Get16(at + 14);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t entry = at + kDirectoryHeaderSize + i * kDirectoryEntrySize;
            const uint32_t target = Get32(entry + 4);
            const bool isDirectory = (target & kHighBit) != 0;
            if (isDirectory != (level < 2) || (isDirectory && (target & ~kHighBit) <= at))
                Damaged();  // a directory at the wrong depth, or one that leads back
            // path keeps the keys of the levels above, so each entry overwrites only its own
            // level's key.
            if (level == 0)
                path.type = NameAt(entry);
            else if (level == 1)
                path.name = NameAt(entry);
            else
                path.language = uint16_t(Get32(entry));
            if (isDirectory) {
                ReadLevel(level + 1, target & ~kHighBit, path, resources);
                continue;
            }
            TResource leaf = path;
            // A data entry holds RVA, size and code page. OffsetOf raises EPackError when the data
            // lies outside the sections, and its result is not needed.
            leaf.rva = Get32(target);
            leaf.size = Get32(target + 4);
            leaf.codePage = Get32(target + 8);
            image_.OffsetOf(leaf.rva, leaf.size);
            resources.push_back(leaf);
        }
    }

    const TPeImage& image_;
    TPeDirectory directory_;
};

// Names before numbers, names by their upper-case text, numbers by value:
// the loader searches each directory in this order.
bool Before(const TResourceName& a, const TResourceName& b) {
    // Example: the name "ABC" sorts before id 3, "abc" ties with "ABC", and id 3 sorts before id
    // 16.
    if (a.text.empty() != b.text.empty())
        return !a.text.empty();
    if (a.text.empty())
        return a.id < b.id;
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [&](char16_t x, char16_t y) { return upper(x) < upper(y); });
}

class TSectionWriter {
public:
    TSectionWriter(const std::vector<TResource>& resources, uint32_t rva) : resources_(resources), rva_(rva) {}

    // Layout is directories, data entries, name strings, then new data. String and data entry
    // offsets are only known once every directory is written, so WriteDirectory records where they
    // go and they are filled in here.
    std::string Build() {
        WriteDirectory(0, 0, resources_.size());
        // Directory entries that name strings or data are filled in below.
        for (const auto& [entry, index] : dataEntries_) {
            // Data entry offsets lack the high bit, which marks them as data; name offsets carry
            // it.
            SetLe(out_, entry, uint32_t(out_.size()), 4);
            dataEntryOffsets_.push_back(out_.size());
            out_.append(kDataEntrySize, '\0');
        }
        for (const auto& [entry, text] : names_) {
            SetLe(out_, entry, kHighBit | uint32_t(out_.size()), 4);
            AppendLe(out_, uint16_t(text.size()), 2);
            for (char16_t c : text)
                AppendLe(out_, c, 2);
        }
        for (size_t i = 0; i < dataEntries_.size(); ++i)
            WriteData(dataEntryOffsets_[i], resources_[dataEntries_[i].second]);
        return out_;
    }

private:
    static const TResourceName& Key(const TResource& resource, int level) {
        static const TResourceName none;
        return level == 0 ? resource.type : level == 1 ? resource.name : none;
    }

    // At the language level every resource gets its own entry.
    bool SameEntry(size_t a, size_t b, int level) const {
        if (level == 2)
            return false;
        return Key(resources_[a], level) == Key(resources_[b], level);
    }

    // Writes the directory of resources [first, end) at `level` and, after
    // it, the directories below it; returns its offset.
    uint32_t WriteDirectory(int level, size_t first, size_t end) {
        // Needs resources sorted by type and then name. Each run of equal keys in [first, end)
        // becomes one entry, and its first index is kept in starts.
        std::vector<size_t> starts;
        for (size_t i = first; i < end; ++i)
            if (i == first || !SameEntry(i - 1, i, level))
                starts.push_back(i);
        const uint32_t at = uint32_t(out_.size());
        // Named entries must come before id entries. The sort puts names first, so counting them
        // gives the split.
        const uint16_t named = uint16_t(std::count_if(
            starts.begin(), starts.end(), [&](size_t i) { return !Key(resources_[i], level).text.empty(); }));
        out_.append(12, '\0');  // no characteristics, time stamp or version
        AppendLe(out_, named, 2);
        AppendLe(out_, uint16_t(starts.size() - named), 2);
        const size_t entries = out_.size();
        out_.append(starts.size() * kDirectoryEntrySize, '\0');
        for (size_t k = 0; k < starts.size(); ++k) {
            const size_t entry = entries + k * kDirectoryEntrySize;
            const TResource& resource = resources_[starts[k]];
            if (level == 2)
                SetLe(out_, entry, resource.language, 4);
            else if (!Key(resource, level).text.empty())
                names_.push_back({entry, Key(resource, level).text});
            else
                SetLe(out_, entry, Key(resource, level).id, 4);
            // Each subtree is written after this table and after the subtrees of earlier entries,
            // so every subdirectory lies beyond its parent, as the reader demands. Entries are
            // patched by index because out_ grows.
            const size_t stop = k + 1 < starts.size() ? starts[k + 1] : end;
            if (level == 2)
                dataEntries_.push_back({entry + 4, starts[k]});
            else
                SetLe(out_, entry + 4, kHighBit | WriteDirectory(level + 1, starts[k], stop), 4);
        }
        return at;
    }

    void WriteData(size_t entry, const TResource& resource) {
        uint32_t rva = resource.rva;
        uint32_t size = resource.size;
        if (resource.data) {
            // New data is aligned to 8 bytes. With rva_ 0x9000 and 0x2C3 bytes written so far, it
            // goes at offset 0x2C8, RVA 0x92C8.
            out_.resize((out_.size() + 7) / 8 * 8, '\0');
            rva = rva_ + uint32_t(out_.size());
            size = uint32_t(resource.data->size());
            out_ += *resource.data;
        }
        SetLe(out_, entry, rva, 4);
        SetLe(out_, entry + 4, size, 4);
        SetLe(out_, entry + 8, resource.codePage, 4);
    }

    const std::vector<TResource>& resources_;
    uint32_t rva_;
    std::string out_;
    std::vector<std::pair<size_t, size_t>> dataEntries_;  // (entry's offset field, resource)
    std::vector<size_t> dataEntryOffsets_;
    std::vector<std::pair<size_t, std::u16string>> names_;  // (entry's name field, text)
};

}  // namespace

std::vector<TResource> ReadResources(const TPeImage& image) {
    const TPeDirectory directory = image.ResourceDirectory();
    // An image without a resource directory gives an empty list rather than an error.
    if (directory.rva == 0 || directory.size == 0)
        return {};
    return TDirectoryReader(image, directory).ReadAll();
}

std::string ResourceBytes(const TPeImage& image, const TResource& resource) {
    if (resource.data)
        return *resource.data;
    return image.Bytes().substr(image.OffsetOf(resource.rva, resource.size), resource.size);
}

std::string BuildResourceSection(std::vector<TResource> resources, uint32_t rva) {
    // The sort is stable, so resources with equal type, name and language keep their relative
    // order.
    std::stable_sort(resources.begin(), resources.end(), [](const TResource& a, const TResource& b) {
        if (!(a.type == b.type))
            return Before(a.type, b.type);
        if (!(a.name == b.name))
            return Before(a.name, b.name);
        return a.language < b.language;
    });
    return TSectionWriter(resources, rva).Build();
}

}  // namespace orvik::pack
