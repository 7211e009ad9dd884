#include "platform/ProgramVersion.h"

namespace orvik {

// A text entry is its key, a terminating zero, zeros up to the next 32-bit
// boundary of the resource, then the value with its own terminating zero.
// Plain loops: this runs in the installer, whose size is counted.
void AppendVersionInfoText(std::u16string_view resource, std::u16string_view key, std::u16string& text) {
    for (size_t at = 0; at + key.size() < resource.size(); ++at) {
        if (resource[at + key.size()] != u'\0' || resource.substr(at, key.size()) != key)
            continue;
        for (size_t i = (at + key.size() + 2) & ~size_t(1); i < resource.size() && resource[i] != u'\0'; ++i)
            text += resource[i];
        return;
    }
}

}  // namespace orvik
