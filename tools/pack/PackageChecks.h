// Everything that would make the installer misread the package or the
// archive unusable, found before anything is written.
#pragma once

#include "pack/Package.h"

#include <string>
#include <vector>

namespace orvik::pack {

// One line of text per problem; empty when the package is sound.
std::vector<std::u16string> FindPackageProblems(const TPackage& package);

}  // namespace orvik::pack
