// A file stream over a fresh file in the temporary folder, opened for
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
    // Closes the file, never flushing it to the device: a kept file is
    // copied and deleted right after, so a flush would buy a synchronous
    // disk write per entry and protect nothing. A file to delete is deleted
    // after closing.
    ~TAbTempFileStream() override = default;
    const std::u16string& TempFileName() const { return tempName_; }
};

}  // namespace orvik
