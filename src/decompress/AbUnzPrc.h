// Turning one zip entry into one file: the method is chosen by the entry,
// encrypted data is decrypted, and the CRC-32 of what was decoded decides.
#pragma once

#include "decompress/UnzipHelper.h"
#include "platform/Stream.h"
#include "zip/AbZipArchive.h"
#include "zip/AbZipItem.h"

#include <cstdint>
#include <string>

namespace orvik {

// Decodes the entry into a temporary file, copies it to the output name and
// gives it the entry's time and attributes. On failure the output file is
// removed; after a user abort the archive is left unusable.
void ExtractEntryToFile(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName);

// Decodes the entry's data into the stream and checks its CRC-32; a mismatch
// goes to OnItemFailure when it is assigned, else raises EAbZipBadCRC.
void DecodeEntry(TAbZipArchive& archive, TAbZipItem* item, TStream* output);

// Each returns the CRC-32 of the bytes written. The archive stream stands
// at the entry's data; the check word is the value whose top byte ends the
// decrypted encryption header.
uint32_t CopyStoredData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord);
uint32_t InflateEntryData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord);
uint32_t DecodeLegacyData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord);

// Asks the need-password event for a password; an empty answer is an abort.
void AskForPassword(TAbZipArchive& archive, bool& abort);
// Makes sure the archive has a password, asking for one (and counting it)
// when it has none; raises EAbZipInvalidPassword when none can be had.
void RequirePassword(TAbZipArchive& archive, int& passwordsAsked, bool& abort);

}  // namespace orvik
