// The zip archive: finds and reads the central directory into zip items and
// opens their data (EntryData.h), to a file unless the owner installs helpers
// of its own. It asks nobody anything itself: a request for another disk or
// image goes to the owner's handler, and without one it is cancelled.
// Defined in two files:
// AbZipArchive.cpp (construction, extraction hooks, other disks and images)
// and AbZipLoad.cpp (the load of the end record and the central directory).
#pragma once

#include "archive/AbArcTyp.h"
#include "zip/AbSpanSt.h"
#include "zip/AbZipItem.h"
#include "zip/AbZipRecords.h"
#include "zip/EntrySpans.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvik {

class TAbZipArchive;

// Writing side only; kept for the values the constructor sets.
enum class TAbZipSupportedMethod : uint8_t { smStored = 0, smDeflated = 1, smBestMethod = 2 };
enum class TAbZipDeflationOption : uint8_t { doNormal = 0, doMaximum = 1, doFast = 2, doSuperFast = 3 };

using TAbExtractHelper = std::function<void(TAbZipArchive& sender, TAbZipItem* item, const std::u16string& outputName)>;
using TAbExtractToStreamHelper = std::function<void(TAbZipArchive& sender, TAbZipItem* item, TStream* stream)>;
using TAbTestHelper = std::function<void(TAbZipArchive& sender, TAbZipItem* item)>;
// Asked for another password; the handler may replace it (empty: give up).
using TAbNeedPasswordEvent = std::function<void(std::string& newPassword)>;
using TAbRequestDiskEvent = std::function<void(TAbZipArchive& sender, bool& abort)>;
using TAbRequestNthDiskEvent = std::function<void(TAbZipArchive& sender, uint16_t diskNumber, bool& abort)>;
using TAbRequestImageNumberEvent = std::function<void(TAbZipArchive& sender, int32_t imageNumber, bool& abort)>;

class TAbZipArchive : public TAbArchive {
public:
    // Opens the file through a span stream (it must be a full path) and owns it.
    TAbZipArchive(const std::u16string& fileName, uint16_t mode);
    // Reads from the caller's stream.
    TAbZipArchive(TStream* stream, const std::u16string& archiveName);
    ~TAbZipArchive() override;

    bool CapabilityFlag() const override { return true; }
    void UnpackItemAt(int index, const std::u16string& outputName) override;
    void UnpackItemToStreamAt(int index, TStream* stream) override;
    void ReadDirectory() override;
    void VerifyItemAt(int index) override;
    void RequestVolume(int32_t imageNumber, std::u16string& imageName, bool& abort) override;
    // Own slots: ask for the last disk / for disk `diskNumber` (as shown, from
    // 1) of a spanned set on a removable drive through the owner's handler;
    // false when it cancels or there is none.
    virtual bool RequestLastDisk();
    virtual bool RequestNthDisk(uint16_t diskNumber);

    // Replaces the archive stream by a span stream over the image of disk
    // `diskNumber` (from 0), closing the old one first; EAbUserAbort when the
    // request is cancelled, EAbFileNotFound when a generated image name does
    // not exist, EAbZipInvalid for a disk after the set's last.
    void OpenDiskImage(uint16_t diskNumber);

    TAbZipItem* ZipItemAt(int index) const { return static_cast<TAbZipItem*>(Items.ItemAt(index)); }

    TAbZipSupportedMethod CompressionMethodToUse = TAbZipSupportedMethod::smBestMethod;
    uint16_t CurrentDisk = 0xFFFF;
    TAbZipDeflationOption DeflationOption = TAbZipDeflationOption::doMaximum;
    bool DriveIsRemovable = false;
    TAbZipDirectoryFileFooter Footer;
    bool IsExecutable = false;
    std::string Password;
    uint8_t PasswordRetries = 3;
    int64_t StubSize = 0;
    bool AutoGen = false;

    // The bytes of the entries opened so far.
    TAbEntrySpans OpenedSpans;

    TAbExtractHelper ExtractHelper;
    TAbExtractToStreamHelper ExtractToStreamHelper;
    TAbTestHelper TestHelper;
    TAbNeedPasswordEvent OnNeedPassword;
    TAbRequestDiskEvent OnRequestLastDisk;
    TAbRequestNthDiskEvent OnRequestNthDisk;
    // An image of a set on a fixed drive, when neither OnVolumeRequest nor
    // AutoGen names it.
    TAbRequestImageNumberEvent OnRequestImage;

private:
    void InitZip();
    void AttachSpanStream(TAbSpanStream* stream);
    void ReplaceStream(std::unique_ptr<TAbSpanStream> stream);
    std::unique_ptr<TAbSpanStream> OpenImage(const std::u16string& name, TAbMediaType mediaType, uint16_t diskNumber);
    TAbMediaType ArchiveMediaType() const;
    // Positions the stream on the end record (the search and spanned sets).
    bool LocateEndRecord();
    void OpenLastPart();
    bool OpenLastPartByName(const std::u16string& name);
    // Automatic naming: after the numbered parts, the set's own name with
    // ".zip" in either case (Info-ZIP's last part).
    void OpenLastNamedPart();
    // The Zip64 end record's values into the footer; returns where the
    // central directory ends on the last disk.
    int64_t ReadZip64EndRecord(int64_t endRecordPosition);
    void ReadCentralDirectory(int64_t directoryEnd);
    // Opens the disk for reading directory headers: pass-through, so that a
    // header cannot reach into the next part.
    void OpenDirectoryPart(uint16_t diskNumber);
    uint8_t LoadPercent(uint64_t entriesRead) const;
    void ReportLoadProgress(uint8_t percent);
    std::u16string ImageNameOfDisk(uint16_t diskNumber);
    // The last disk's file: the one the end record was found in.
    std::u16string lastPartName_;
};

}  // namespace orvik
