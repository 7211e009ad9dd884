// Host errors are reported as the nearest Windows error code, so that the
// code above sees the same numbers and texts on both targets. Texts carry
// no final period, as the run-time library trims it.
#include "platform/FileSystem.h"

#include "platform/Text.h"

#include <cerrno>

namespace orvik {

namespace {

struct ErrorText {
    uint32_t code;
    const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {2, u"The system cannot find the file specified"},
    {3, u"The system cannot find the path specified"},
    {4, u"The system cannot open the file"},
    {5, u"Access is denied"},
    {6, u"The handle is invalid"},
    {8, u"Not enough memory resources are available to process this command"},
    {17, u"The system cannot move the file to a different disk drive"},
    {19, u"The media is write protected"},
    {31, u"A device attached to the system is not functioning"},
    {32, u"The process cannot access the file because it is being used by another process"},
    {80, u"The file exists"},
    {87, u"The parameter is incorrect"},
    {112, u"There is not enough space on the disk"},
    {145, u"The directory is not empty"},
    {183, u"Cannot create a file when that file already exists"},
    {206, u"The filename or extension is too long"},
    {1117, u"The request could not be performed because of an I/O device error"},
};

}  // namespace

uint32_t LastOSError() {
    switch (errno) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EXDEV: return 17;
    case EROFS: return 19;
    case EBUSY:
    case ETXTBSY: return 32;
    case EEXIST: return 80;
    case EINVAL: return 87;
    // A file past the size limit cannot grow, as on a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 112;
    case ENOTEMPTY: return 145;
    case ENAMETOOLONG: return 206;
    case EIO: return 1117;
    default: return 31;
    }
}

std::u16string SysErrorMessage(uint32_t errorCode) {
    for (const auto& entry : kErrorTexts)
        if (entry.code == errorCode)
            return entry.text;
    return Format(u"Unknown error %d", {errorCode});
}

}  // namespace orvik
