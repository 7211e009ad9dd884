// A file stream over a fresh "VMS" file in the temporary folder, opened for
// reading and writing with no sharing.
#pragma once

#include "platform/FileStream.h"

#include <string>

namespace orvik {

namespace detail {
// Creates the temporary file before the file stream opens it, and deletes it
// (when asked to) after the file stream has closed it.
class TempFileOwner {
protected:
    explicit TempFileOwner(bool deleteOnFree);
    ~TempFileOwner();
    std::u16string tempName_;
    bool deleteOnFree_;
};
}  // namespace detail

class TAbTempFileStream : private detail::TempFileOwner, public TFileStream {
public:
    // With deleteOnFree false the file outlives the stream.
    explicit TAbTempFileStream(bool deleteOnFree);
    // Flushes a kept file to disk (unless Flush already did) and closes it; a
    // file to delete is deleted after closing. Flush failures cannot leave a
    // destructor: call Flush to have them raised.
    ~TAbTempFileStream() override;

    // Flushes the file's buffers to disk; raises EOSError when the OS cannot.
    void Flush();
    const std::u16string& TempFileName() const { return tempName_; }

private:
    bool flushed_ = false;
};

}  // namespace orvik
