/*
 * Wraps a source stream so that reads come back decrypted. CheckHeader has to succeed before any
 * Read. Each Read then decrypts, in place, the bytes the source delivered, and writing is refused.
 */
#include "decompress/AbDfCryS.h"

#include "platform/Exceptions.h"

namespace orvik {

TAbDfDecryptStream::TAbDfDecryptStream(TStream* source, uint32_t checkWord, std::string passphrase)
    : source_(source), checkWord_(checkWord), passphrase_(std::move(passphrase)) {}

bool TAbDfDecryptStream::CheckHeader() {
    uint8_t header[kAbZipEncryptionHeaderSize];
    source_->ReadBuffer(header, kAbZipEncryptionHeaderSize);
    ready_ = engine_.VerifyHeader(header, passphrase_, checkWord_);
    if (!ready_)
        source_->Seek(-kAbZipEncryptionHeaderSize, TSeekOrigin::soCurrent);
    return ready_;
}

int32_t TAbDfDecryptStream::Read(void* buffer, int32_t count) {
    ORVIK_ASSERT(ready_, u"TAbDfDecryptStream.Read: the stream header has not been verified");
    const int32_t done = source_->Read(buffer, count);
    // Only the bytes actually read pass through the engine, so the decryption stays in step with
    // the data.
    if (done > 0)
        engine_.Decode(buffer, done);
    return done;
}

int32_t TAbDfDecryptStream::Write(const void*, int32_t) {
    ORVIK_ASSERT(false, u"TAbDfDecryptStream.Write: the stream is read-only");
    return 0;
}

int64_t TAbDfDecryptStream::Seek(int64_t offset, TSeekOrigin origin) { return source_->Seek(offset, origin); }

}  // namespace orvik
