// Turning one zip entry into one file: the method is chosen by the entry,
// encrypted data is decrypted, and the CRC-32 of what was decoded decides.
// No file has this header's name; its routines live by concern:
// ExtractEntry.cpp (the driver and the output file), StoredData.cpp,
// InflateEntry.cpp and LegacyEntry.cpp (one group of methods each) and
// Passwords.cpp (the password rule).
#pragma once

#include "decompress/UnzipHelper.h"
#include "platform/Stream.h"
#include "zip/AbZipArchive.h"
#include "zip/AbZipItem.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvik {

// Decodes the entry into a temporary file and, when it is whole and its
// CRC-32 matches, puts it in place of the output name and gives it the
// entry's time and attributes (and, from a Unix-made entry, its permission
// bits). A failure leaves whatever file had the output name as it was;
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
uint32_t InflateEntryData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord);
uint32_t DecodeLegacyData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord);

// True when the password opens the entry (its encryption header verifies).
using TAbPasswordCheck = std::function<bool(const std::string& password)>;

// Tries the archive's password, then passwords from the need-password event,
// until one is accepted; every non-empty answer becomes the archive's
// password.
// At most the archive's password retries are asked for. Raises
// EAbZipInvalidPassword when no password can be had or the last one asked
// fails, EAbUserAbort when the event gives an empty answer to a retry.
void FindPassword(TAbZipArchive& archive, const TAbPasswordCheck& accepts);

}  // namespace orvik
