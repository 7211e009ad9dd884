// The interop fixtures (archives made by independent tools) and what their
// manifest says the reader must do with each entry.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik::test {

struct TInteropEntry {
    int ReaderIndex = 0;
    std::string Name;
    std::string NameBytes;   // the stored name's bytes
    std::string ReaderName;  // the name this reader gives, in UTF-8
    int Method = 0;
    bool Encrypted = false;
    std::optional<std::string> Password;
    int64_t Size = 0;
    uint32_t Crc32 = 0;
    std::string Sha256;
    bool IsFolder = false;
    int ReaderHost = 0;  // the high byte of "version made by"
    int ReaderVersionNeeded = 0;
    // The exact message extraction must fail with; none when it extracts.
    std::optional<std::string> ReaderExtractError;
};

struct TInteropArchive {
    std::string Archive;
    bool ReaderOpens = false;
    std::optional<std::string> ReaderOpenError;
    int ReaderEntryCount = 0;
    std::vector<TInteropEntry> Entries;
};

// Test names show the archive rather than the bytes of the record.
inline void PrintTo(const TInteropArchive& archive, std::ostream* out) { *out << archive.Archive; }

// The fixture folder below the shared folder (a host path) as a Windows
// path with its final backslash; empty when there is no manifest.
std::u16string InteropFolderIn(const std::string& sharedHostDir);
// Every archive of the manifest in the folder; empty for an empty folder.
std::vector<TInteropArchive> LoadInteropManifest(const std::u16string& folder);

#ifdef ORVIK_SHARED_DIR
inline std::u16string InteropFolder() { return InteropFolderIn(ORVIK_SHARED_DIR); }
#endif

}  // namespace orvik::test
