/*
 * Opens a newly named temporary file for reading and writing with no sharing, and deletes it on
 * destruction when asked to.
 */
#include "zip/AbTempFileStream.h"

#include "archive/AbUtils.h"
#include "platform/FileSystem.h"

namespace orvik {

namespace detail {

TempFileOwner::TempFileOwner(bool deleteOnFree) : tempName_(NewTempFileName(u"", true)), deleteOnFree_(deleteOnFree) {}

TempFileOwner::~TempFileOwner() {
    if (deleteOnFree_)
        DeleteFileAt(tempName_);
}

}  // namespace detail

// The bases start in declaration order, so tempName_ is set before TFileStream opens it.
TAbTempFileStream::TAbTempFileStream(bool deleteOnFree)
    : TempFileOwner(deleteOnFree), TFileStream(tempName_, fmOpenReadWrite | fmShareExclusive) {}

}  // namespace orvik
