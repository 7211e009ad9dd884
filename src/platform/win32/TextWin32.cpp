/*
 * Upper-cases a copy of UTF-16 text in place with CharUpperBuffW, leaving empty text as it is.
 */
#include "platform/Text.h"

#include <windows.h>

namespace orvik {

std::u16string OsUpperCase(std::u16string_view text) {
    std::u16string out(text);
    if (!out.empty())
        CharUpperBuffW(reinterpret_cast<wchar_t*>(out.data()), static_cast<DWORD>(out.size()));
    return out;
}

}  // namespace orvik
