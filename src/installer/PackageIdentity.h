// The name that tells one installed package from every other, for its list
// of installed files, its entry in Windows' list of programs and upgrades:
// the script's "AppId=" (orvik-pack writes one) or, for packages made
// without it, one made from the title. Library packages have no descriptor
// and so no other name of their own.
#pragma once

#include "installer/SetupScript.h"

#include <string>

namespace orvik::installer {

// A plain file name of ASCII letters, digits, ".", "-" and "_" (a space
// becomes "_"). A text that loses any other character on the way gets its
// CRC-32 appended, so that two titles in other scripts stay apart.
std::u16string IdentityFromText(const std::u16string& text);
std::u16string PackageIdentity(const TSetupScript& script);

}  // namespace orvik::installer
