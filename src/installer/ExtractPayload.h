// Unpacking the ZIP archive appended to the installer's own file into the
// extraction folder.
#pragma once

#include "installer/FileCheck.h"
#include "installer/SetupOutcome.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvik::installer {

// What was unpacked, and why the payload was not unpacked whole, in the
// archive's own words.
struct TUnpackReport {
    // Each unpacked file by its upper-case path, with the size and CRC-32
    // its entry records (the unpack checked them).
    std::map<std::u16string, TFileCheck> Unpacked;
    std::optional<int64_t> PayloadStart;      // where the archive starts in the program file
    std::u16string ArchiveError;              // the archive stopped: unreadable, or an error it does not go on after
    std::vector<std::u16string> EntryErrors;  // "name: reason" of each entry left out
    // The folder's drive lacks room: before the unpack (nothing was
    // unpacked) or for an entry that failed.
    bool NoRoom = false;
    int64_t NeededBytes = 0;  // the entries' unpacked sizes together
    int64_t FreeBytes = -1;   // on the folder's drive when room was found short; -1 unknown
    bool Cancelled = false;   // the watch asked to stop
};

// Told how far the unpacking is (the counts and size; no names): before the
// first entry, inside each entry and after each; answers false to cancel the
// unpack.
using TUnpackWatch = std::function<bool(const TUnpackProgress& progress)>;

// Makes the program's folder current (relative destinations refer to it
// from here on; raises the file error when it cannot) and unpacks every
// entry into `folder`, a new folder of this run's own, when its drive has
// room for all of them. An entry that
// fails alone leaves the others unpacked. Cancelled, it stops at the next
// word of progress, with the archive's reason and Cancelled set.
TUnpackReport ExtractPayload(const std::u16string& programFile, const std::u16string& folder,
                             const TUnpackWatch& watch = {});

}  // namespace orvik::installer
