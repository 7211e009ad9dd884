/*
 * Small helpers that pick the package's picture: a built-in image index for its kind, the first
 * executable destination, a program-like name for the shell query, and a check that a path lies
 * directly in a folder.
 */
#include "installer/PackageIcon.h"

#include "archive/AbUtils.h"
#include "platform/Text.h"

namespace orvik::installer {

// Kinds 1 to 3 map to images 0 to 2; e.g. kind 2 gives 1.
int KindIconIndex(int installKind) { return installKind >= 1 && installKind <= 3 ? installKind - 1 : -1; }

int FirstExeDestination(const TStringList& destinations) {
    for (int i = 0; i < destinations.Count(); ++i) {
        // A substring match, so ".exe" anywhere in the path counts.
        if (AsciiUpperCase(destinations[i]).find(u".EXE") != std::u16string::npos)
            return i;
    }
    return -1;
}

std::u16string ExeNameFor(const std::u16string& sourceFile) {
    const size_t nameStart = PathPartOf(sourceFile).size();
    const size_t dot = sourceFile.rfind(u'.');
    // A dot before the name belongs to a folder: "C:\a.b\file" becomes "C:\a.b\file.exe".
    const bool hasExtension = dot != std::u16string::npos && dot >= nameStart;
    return (hasExtension ? sourceFile.substr(0, dot) : sourceFile) + u".exe";
}

bool IsDirectlyInFolder(const std::u16string& path, const std::u16string& folder) {
    const std::u16string name = NamePartOf(path);
    // An exact comparison: the folder's case and trailing "\" must match.
    return PathPartOf(path) == folder && !name.empty() && name != u"." && name != u".." &&
           name.find(u'/') == std::u16string::npos;
}

}  // namespace orvik::installer
