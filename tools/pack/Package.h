// A package ready to pack: the setup script as it will be stored and the
// files it names, each with the role its author meant it to have.
#pragma once

#include <string>
#include <vector>

namespace orvik::pack {

struct TPackageFile {
    std::string entryName;      // the script's key, the name inside the archive
    std::u16string sourcePath;  // where the bytes come from
    bool isDescriptor = false;  // the plugin's .mcpXXX descriptor
};

struct TPackage {
    std::u16string scriptOrigin;  // for messages: the file the script came from
    std::string scriptBytes;      // stored as "setup.ini"
    std::vector<TPackageFile> files;
};

constexpr const char* kScriptEntryName = "setup.ini";

}  // namespace orvik::pack
