#include "platform/Text.h"

#include <locale.h>
#include <clocale>
#include <cwctype>

namespace orvik {

// Full Unicode upper case from the C.UTF-8 locale's tables; characters
// outside the Basic Multilingual Plane are left as they are, as
// CharUpperBuffW does with surrogates.
std::u16string OsUpperCase(std::u16string_view text) {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::u16string out(text);
    for (auto& c : out) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const wint_t upper = utf8 != nullptr ? ::towupper_l(c, utf8) : std::towupper(c);
        if (upper <= 0xFFFF)
            c = static_cast<char16_t>(upper);
    }
    return out;
}

}  // namespace orvik
