/*
 * Reads or writes one image of a spanned set through a file stream. When a read hits the image's
 * end, or a seek lands outside it, the stream asks its owner through OnRequestImage for the
 * neighbouring image and reopens at the given name. In pass-through mode, reads and seeks go
 * through the read-ahead block and stay inside the one file.
 */
#include "zip/AbSpanSt.h"

#include "archive/AbExcept.h"
#include "archive/AbUtils.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace orvik {

TAbSpanStream::TAbSpanStream(const std::u16string& imageName, int64_t threshold, TAbMediaType mediaType,
                             uint16_t openMode)
    : spanMode_(openMode == fmCreate || (openMode & fmOpenWrite) != 0 ? TAbSpanMode::smWriting
                                                                      : TAbSpanMode::smReading),
      mediaType_(mediaType),
      threshold_(threshold),
      imageName_(imageName),
      openMode_(openMode) {
    if (PathKindOf(imageName) != TAbPathKind::pkAbsolute)
        throw EAbException(u"Full Path Required");
    // The check fails only when FreeSpaceOf gives -1 for a name that exists. Reading mode ignores
    // the result.
    const bool mediaOk = MediaCheckPasses(imageName);
    if (spanMode_ == TAbSpanMode::smWriting && !mediaOk)
        throw EAbException(u"Invalid Media");
    imageFile_ = std::make_unique<TFileStream>(imageName, openMode);
}

TAbSpanStream::~TAbSpanStream() = default;

bool TAbSpanStream::MediaCheckPasses(const std::u16string& name) {
    bytesAvailable_ = FreeSpaceOf(name);
    return bytesAvailable_ != -1 || !FileExists(name);
}

void TAbSpanStream::SetPassThrough(bool value) {
    // Outside reading mode, or with no image open, only the flag changes, and reads never use the
    // read-ahead.
    if (value == passThrough_ || !imageFile_ || spanMode_ != TAbSpanMode::smReading) {
        passThrough_ = value;
        return;
    }
    if (value)
        readAhead_.Attach(imageFile_.get(), imageFile_->Size());
    else
        readAhead_.Detach();
    passThrough_ = value;
}

void TAbSpanStream::SetImageNumbers(uint32_t current, uint32_t last) {
    spanNumber_ = current;
    lastSpanNumber_ = last;
}

int32_t TAbSpanStream::Read(void* buffer, int32_t count) {
    if (passThrough_ && imageFile_ && spanMode_ == TAbSpanMode::smReading)
        return readAhead_.Read(buffer, count);
    // Outside pass-through, a read at the end of the image moves on to the next image if there is
    // a handler and a later image. Otherwise it returns 0 as the end of data.
    if (!passThrough_ && count > 0 && imageFile_ && imageFile_->Position() == imageFile_->Size()) {
        if (!OnRequestImage || spanNumber_ >= lastSpanNumber_)
            return 0;
        MoveToImage(spanNumber_ + 1);
    }
    return imageFile_ ? imageFile_->Read(buffer, count) : 0;
}

void TAbSpanStream::MoveToImage(uint32_t spanNumber) {
    // The old image is closed first: on Windows a removable drive's file,
    // opened without sharing, could not be opened again while it is.
    imageFile_.reset();
    // If the handler cancels or throws, the stream is left with no image, which HasImage reports.
    spanNumber_ = spanNumber;
    // Removable media are asked for one number higher: image 0 is requested as 1.
    const int32_t requested = static_cast<int32_t>(spanNumber_) + (mediaType_ == TAbMediaType::mtRemoveable ? 1 : 0);
    OnRequestImage(*this, requested, cancelled_, imageName_);
    if (cancelled_)
        throw EAbUserAbort();
    inCharge_ = true;
    if (!MediaCheckPasses(imageName_))
        throw EAbFileNotFound();
    imageFile_ = std::make_unique<TFileStream>(imageName_, openMode_);
}

// A threshold of 0 means no limit. Example: with threshold 1000 and 990 bytes written, a 20-byte
// write raises EAbZipStreamFull and writes nothing.
int32_t TAbSpanStream::Write(const void* buffer, int32_t count) {
    if (spanMode_ != TAbSpanMode::smWriting || !imageFile_)
        return 0;
    // Continuing on another image is the writing side's, which does not exist.
    if (threshold_ > 0 && bytesWritten_ + count > threshold_)
        throw EAbZipStreamFull();
    const int32_t written = imageFile_->Write(buffer, count);
    bytesWritten_ += written;
    archiveTotalWritten_ += written;
    return written;
}

void TAbSpanStream::SetSize(int64_t newSize) {
    if (spanMode_ == TAbSpanMode::smWriting && imageFile_)
        imageFile_->SetSize(newSize);
}

int64_t TAbSpanStream::Seek(int64_t offset, TSeekOrigin origin) {
    if (!imageFile_)
        return 0;
    if (passThrough_ && spanMode_ == TAbSpanMode::smReading)
        return SeekPassThrough(offset, origin);
    const int64_t current = imageFile_->Position();
    if (spanMode_ == TAbSpanMode::smWriting)
        return current;
    const int64_t imageSize = imageFile_->Size();
    int64_t target = current;
    switch (origin) {
    case TSeekOrigin::soBeginning: target = offset; break;
    case TSeekOrigin::soCurrent: target = current + offset; break;
    case TSeekOrigin::soEnd: target = imageSize + offset; break;
    }
    if (target >= 0 && target <= imageSize)
        return imageFile_->Seek(target, TSeekOrigin::soBeginning);
    // A target outside 0 to imageSize counts from this image's start and is carried into the
    // neighbouring images.
    return SeekOutsideImage(target, imageSize);
}

// Seeks never leave the one image.
int64_t TAbSpanStream::SeekPassThrough(int64_t offset, TSeekOrigin origin) {
    int64_t target = readAhead_.Position();
    switch (origin) {
    case TSeekOrigin::soBeginning: target = offset; break;
    case TSeekOrigin::soCurrent: target += offset; break;
    case TSeekOrigin::soEnd: target = readAhead_.Size() + offset; break;
    }
    // Example: on a 100-byte file, 22 back from the end gives 78, and 200 back clamps to 0.
    readAhead_.SetPosition(std::clamp<int64_t>(target, 0, readAhead_.Size()));
    return readAhead_.Position();
}

// Moves image by image towards the target: past the end into the following
// images, before the start into the preceding ones. The walk ends at the
// first and the last image of the set, where the target is clamped.
int64_t TAbSpanStream::SeekOutsideImage(int64_t target, int64_t imageSize) {
    // Without a handler the stream stays where it is.
    if (!OnRequestImage)
        return imageFile_->Position();
    // Example: in image 0 of 100 bytes, target 250 with 100-byte images after it becomes 150 in
    // image 1, then 50 in image 2. A target equal to imageSize stays at this image's end.
    while (target > imageSize && spanNumber_ < lastSpanNumber_) {
        target -= imageSize;
        MoveToImage(spanNumber_ + 1);
        imageSize = imageFile_->Size();
    }
    // Going back adds the preceding image's size: -30 becomes 70 in a 100-byte image.
    while (target < 0 && spanNumber_ > 0) {
        MoveToImage(spanNumber_ - 1);
        imageSize = imageFile_->Size();
        target += imageSize;
    }
    return imageFile_->Seek(std::clamp<int64_t>(target, 0, imageSize), TSeekOrigin::soBeginning);
}

}  // namespace orvik
