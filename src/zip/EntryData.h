// Opening one zip entry's data: its disk and local header are found, the
// decoder is chosen by the entry, encrypted data is decrypted, and the
// CRC-32 of what was decoded decides. No file has this header's name; its
// routines live by concern: ExtractEntry.cpp (the driver and the output
// file), StoredData.cpp, InflateEntry.cpp and LegacyEntry.cpp (one group of
// methods each), Passwords.cpp (the password rule) and DecoderTerms.cpp (the
// decoders' methods and failures in the archive's terms).
#pragma once

#include "decompress/CompressionMethod.h"
#include "decompress/DecodeError.h"
#include "platform/Stream.h"
#include "zip/AbZipArchive.h"
#include "zip/AbZipItem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvik {

// Decodes the entry into a temporary file beside the output name (readable
// by the owner only) and, when it is whole and its CRC-32 matches, renames it
// over the output name and gives it the entry's time and attributes (and,
// from a Unix-made entry, its permission bits less the umask). A failure
// leaves whatever file had the output name as it was, and no temporary file;
// after a user abort the archive is left unusable.
void ExtractEntryToFile(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName);

// Decodes the entry's data into the stream, at most its declared size
// (EAbZipSizeExceeded beyond), and checks its CRC-32: true when it matches.
// A mismatch goes to OnItemFailure when it is assigned (false), else raises
// EAbZipBadCRC.
bool DecodeEntry(TAbZipArchive& archive, TAbZipItem* item, TStream* output);

// Each returns the CRC-32 of the bytes written. The archive stream stands
// at the entry's data; the check word is the value whose top byte ends the
// decrypted encryption header.
uint32_t CopyStoredData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord);
uint32_t InflateEntryData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, TCompressionMethod method,
                          uint32_t checkWord);
uint32_t DecodeLegacyData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, TCompressionMethod method,
                          uint32_t checkWord);

// The decoders' method for a zip method number; none for a method no
// decoder takes.
std::optional<TCompressionMethod> DecoderMethodOf(uint16_t zipMethod);

// Raises the archive's error for a decoder's failure: Inflate's failures as
// EAbInflateError, the others as the numbered kinds (abort, read error,
// password) or, for invalid data, the decoder's own text.
[[noreturn]] void RaiseArchiveError(const EDecodeError& error, bool inflating);

// True when the password opens the entry (its encryption header verifies).
using TAbPasswordCheck = std::function<bool(const std::string& password)>;

// Tries the archive's password, then passwords from the need-password event,
// until one is accepted, each as given and then in UTF-8; every non-empty
// answer becomes the archive's password.
// At most the archive's password retries are asked for. Raises
// EAbZipInvalidPassword when no password can be had or the last one asked
// fails, EAbUserAbort when the event gives an empty answer to a retry.
void FindPassword(TAbZipArchive& archive, const TAbPasswordCheck& accepts);

}  // namespace orvik
