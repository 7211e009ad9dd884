// Filling the path globals at start-up, and the extraction folder's name.
#pragma once

#include "platform/Random.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvik::installer {

// Eight characters drawn from codes 47 to 69, keeping digits and "A".."F".
std::u16string DrawTempFolderName(TRandom& random);

using TSeedSource = std::function<uint32_t()>;
uint32_t ClockSeed();
// A name whose folder under `base` (ending in "\") does not exist yet; each
// attempt reseeds the generator from `seed`.
std::u16string MakeTempFolderName(const std::u16string& base, const TSeedSource& seed = ClockSeed);

// Sets the path globals from the system and the running program's full
// file name (the IDEs' folders are read apart, IdeFolders.h). Creates no
// folder.
void SetupPaths(const std::u16string& exeFileName);

}  // namespace orvik::installer
