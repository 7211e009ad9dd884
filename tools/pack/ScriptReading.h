// What the installer will make of a setup script, found by running the
// installer's own script reader over it, so the packer never disagrees with
// the program that reads the package.
#pragma once

#include "platform/StringList.h"

#include <string>
#include <vector>

namespace orvik::pack {

struct TScriptFileLine {
    int lineNumber;  // counted from 1
    std::u16string key;
    bool isDescriptor;
    std::u16string packageId;  // what a descriptor line names the package
};

struct TScriptReading {
    std::vector<TScriptFileLine> fileLines;  // in script order
    // Lines of the file section that look like KEY=destination but that the
    // installer skips (a key shorter than 10 characters).
    std::vector<int> skippedLines;
    // Lines whose destination starts with a shorthand the installer does not know.
    std::vector<int> unknownShorthandLines;
};

TScriptReading ReadScriptAsInstaller(const TStringList& script);

}  // namespace orvik::pack
