/*
 * Converts UTF-8 bytes to UTF-16 by passing them to FromUtf8.
 */
#include "platform/CodePage.h"

#include "platform/Text.h"

namespace orvik {

std::u16string Utf8ToUnicode(std::string_view bytes) { return FromUtf8(bytes); }

}  // namespace orvik
