/*
 * Reports how the installer will read a setup script by running installer::ReadSetupScript over
 * it. Each file line the installer accepts is copied, with the package id of descriptor lines, and
 * lines whose shorthand it does not know are noted. A second pass over the raw lines finds
 * file-section lines shaped like KEY=destination that the installer left out.
 */
#include "pack/ScriptReading.h"

#include "installer/SetupScript.h"
#include "platform/Text.h"

#include <algorithm>

namespace orvik::pack {

namespace {

// Any line holding '=' counts unless it starts with ';', so the caller must pass the line already
// trimmed.
bool LooksLikeFileLine(const std::u16string& trimmed) {
    return trimmed.find(u'=') != std::u16string::npos && !trimmed.starts_with(u';');
}

bool HasLine(const std::vector<installer::TScriptFileLine>& lines, int lineNumber) {
    return std::any_of(lines.begin(), lines.end(),
                       [lineNumber](const installer::TScriptFileLine& line) { return line.LineNumber == lineNumber; });
}

}  // namespace

TScriptReading ReadScriptAsInstaller(const TStringList& script) {
    const installer::TSetupScript read = installer::ReadSetupScript(script);
    TScriptReading reading;
    for (const installer::TScriptFileLine& line : read.FileLines) {
        reading.fileLines.push_back({line.LineNumber, line.Key, line.IsDescriptor,
                                     line.IsDescriptor ? installer::DescriptorPackageId(line.Destination) : u""});
        if (line.UnknownShorthand)
            reading.unknownShorthandLines.push_back(line.LineNumber);
    }
    // The lines of the file section that look like KEY=destination but that
    // the installer does not take.
    bool inFileSection = false;
    for (int i = 0; i < script.Count(); ++i) {
        const std::u16string line = Trim(script[i]);
        inFileSection = inFileSection || line.starts_with(u"[FILES]");
        if (inFileSection && LooksLikeFileLine(line) && !HasLine(read.FileLines, i + 1))
            reading.skippedLines.push_back(i + 1);
    }
    return reading;
}

}  // namespace orvik::pack
