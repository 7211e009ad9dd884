// Volume names and the archive's lock.
#include "archive/AbUtils.h"

#include "platform/Threads.h"

namespace orvik {

void NextVolumeName(std::u16string& fileName, uint16_t volume) {
    // The number wraps at 100, so volume 99 gives "00".
    const unsigned number = (volume + 1u) % 100u;
    const std::u16string digits{static_cast<char16_t>(u'0' + number / 10), static_cast<char16_t>(u'0' + number % 10)};
    // The extension is the name part's, from its last dot.
    const size_t dot = fileName.find_last_of(u".\\:");
    const bool hasExtension = dot != std::u16string::npos && fileName[dot] == u'.';
    const std::u16string extension = hasExtension ? fileName.substr(dot) : u"";
    // The first two characters of the extension are kept, so ".zip" at volume 0 becomes ".z01". A
    // lone "." or no extension at all becomes "." plus the digits.
    const std::u16string newExtension = extension.size() >= 2 ? extension.substr(0, 2) + digits : u"." + digits;
    fileName = fileName.substr(0, hasExtension ? dot : fileName.size()) + newExtension;
}

void TAbPadLock::SetHeld(bool held) {
    if (held) {
        // In a single-threaded process nothing is entered and the count stays 0, so the matching
        // release is also a no-op.
        if (!IsMultiThread())
            return;
        section_.Enter();
        ++holdCount_;
    } else if (holdCount_ > 0) {
        --holdCount_;
        section_.Leave();
    }
}

}  // namespace orvik
