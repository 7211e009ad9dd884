// The stream a zip archive opened by file name reads from: one image (file
// or disk) of a possibly spanned set. After the end-record search it runs in
// pass-through mode, a plain file stream whose seeks stay inside the file.
#pragma once

#include "platform/FileStream.h"
#include "zip/AbReadAhead.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvik {

enum class TAbSpanMode : uint8_t { smReading = 0, smWriting = 1 };
enum class TAbMediaType : uint8_t { mtRemoveable = 0, mtLocal = 1 };

class TAbSpanStream;

// Asks the owner for image `imageNumber`; may change the name or cancel.
using TAbRequestImageNotification =
    std::function<void(TAbSpanStream& sender, int32_t imageNumber, bool& cancel, std::u16string& imageName)>;
using TAbSpanProgressNotification = std::function<void(uint8_t percent, bool& abort)>;

class TAbSpanStream : public TStream {
public:
    // The name must be a full path ("Full Path Required"). Reading opens the
    // image (EFOpenError); writing refuses a failed media check ("Invalid Media").
    TAbSpanStream(const std::u16string& imageName, int64_t threshold, TAbMediaType mediaType, uint16_t openMode);
    ~TAbSpanStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    // Writing mode only, within the threshold (EAbZipStreamFull beyond it).
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;

    bool PassThrough() const { return passThrough_; }
    // In pass-through mode reads come through a read-ahead block.
    void SetPassThrough(bool value);
    // True once the stream moved to another image by itself while reading.
    bool InCharge() const { return inCharge_; }
    // The number of the image open now and of the set's last image: the
    // stream numbers the images it moves to from the first, and never moves
    // past the last (nor before image 0).
    void SetImageNumbers(uint32_t current, uint32_t last);
    // False once a move to another image failed: nothing is open.
    bool HasImage() const { return imageFile_ != nullptr; }
    TAbSpanMode SpanMode() const { return spanMode_; }
    TAbMediaType MediaType() const { return mediaType_; }
    uint32_t SpanNumber() const { return spanNumber_; }
    const std::u16string& ImageName() const { return imageName_; }
    bool Cancelled() const { return cancelled_; }

    TAbRequestImageNotification OnRequestImage;
    TAbSpanProgressNotification OnArchiveProgress;

private:
    bool MediaCheckPasses(const std::u16string& name);
    // Asks the owner for image `spanNumber` and opens it.
    void MoveToImage(uint32_t spanNumber);
    int64_t SeekOutsideImage(int64_t target, int64_t imageSize);
    int64_t SeekPassThrough(int64_t offset, TSeekOrigin origin);

    TAbSpanMode spanMode_;
    TAbMediaType mediaType_;
    int64_t threshold_;
    uint32_t spanNumber_ = 0;
    // Disk numbers are 16-bit: no set has more images.
    uint32_t lastSpanNumber_ = 0xFFFF;
    std::u16string imageName_;
    bool cancelled_ = false;
    int64_t bytesWritten_ = 0;
    int64_t bytesRead_ = 0;
    int64_t bytesAvailable_ = 0;
    std::unique_ptr<TFileStream> imageFile_;
    uint16_t openMode_;
    bool passThrough_ = false;
    TAbReadAhead readAhead_;
    bool inCharge_ = false;
    int64_t archiveTotalWritten_ = 0;
    int64_t archiveTotalSize_ = 0;
};

}  // namespace orvik
