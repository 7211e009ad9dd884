#include "decompress/AbDfOutW.h"

#include "decompress/AbDfBase.h"

namespace orvik {

namespace {

// Pieces collected before a slide: larger batches move the history less
// often, smaller ones stay in the caches.
constexpr int32_t kPiecesPerSlide = 8;

int32_t LongestMatch(bool deflate64) { return deflate64 ? 65538 : 258; }

}  // namespace

TAbDfOutputWindow::TAbDfOutputWindow(TStream* destination, bool deflate64)
    : destination_(destination), historySize_(deflate64 ? 65536 : 32768) {
    const int32_t slideOffset = historySize_ + kPiecesPerSlide * kPieceSize;
    buffer_ = std::make_unique_for_overwrite<uint8_t[]>(slideOffset + LongestMatch(deflate64) + kCopySlack);
    slidePoint_ = buffer_.get() + slideOffset;
    position_ = written_ = buffer_.get();
}

void TAbDfOutputWindow::WriteOut(int64_t count) {
    while (count > 0) {
        const auto piece = static_cast<int32_t>(std::min<int64_t>(count, kPieceSize));
        WritePiece(piece);
        count -= piece;
    }
}

void TAbDfOutputWindow::WritePiece(int32_t count) {
    // Counted as written before the write, so that a failed write is not
    // repeated when the window is released.
    const uint8_t* from = written_;
    written_ += count;
    UpdateCrc32(crc_, from, count);
    destination_->WriteBuffer(from, count);
}

uint8_t* TAbDfOutputWindow::Slide(uint8_t* position) {
    position_ = position;
    const int64_t pending = position - written_;
    WriteOut((pending - historySize_) / kPieceSize * kPieceSize);
    const int64_t kept = position - written_;
    std::memmove(buffer_.get(), written_, kept);
    written_ = buffer_.get();
    position_ = written_ + kept;
    return position_;
}

uint32_t TAbDfOutputWindow::WindowChecksum() {
    Release();
    return ~crc_;
}

void TAbDfOutputWindow::Release() {
    // Whole pieces while more than the history is pending, then the rest in
    // one write, as a window sliding after every piece would write them.
    const int64_t pending = position_ - written_;
    if (pending > historySize_)
        WriteOut((pending - historySize_) / kPieceSize * kPieceSize);
    const auto rest = static_cast<int32_t>(position_ - written_);
    if (rest > 0)
        WritePiece(rest);
    position_ = written_ = buffer_.get();
}

}  // namespace orvik
