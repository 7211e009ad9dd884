// The ready form of a package: a folder holding setup.ini and the files its
// [FILES] lines name (FILE_1.PKG, ...).
#pragma once

#include "pack/Package.h"

namespace orvik::pack {

// `folder` is a Windows path ending in a backslash. Every file line the
// installer would read becomes a package file; the checks find the rest.
TPackage LoadPackageFolder(const std::u16string& folder);

}  // namespace orvik::pack
