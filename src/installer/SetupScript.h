// The package's setup script read into one value: title, kind, which IDE
// may receive it, the package name, and the file lines as written. Reading
// it touches no global and shows nothing; the installer resolves the
// destinations for each IDE, the packer checks the lines.
#pragma once

#include "installer/IdeChoice.h"
#include "installer/IdeFolders.h"
#include "platform/StringList.h"

#include <string>
#include <vector>

namespace orvik::installer {

enum class TInstallKind { ikPlugin, ikLibrary, ikSupportFiles, ikUserIncludes };

// An InstallTo statement: "0" the Kalvex IDE only, "1" the Nimbra18 IDE
// only, "2" the Kalvex IDE when it is there.
enum class TInstallTo { itKalvexOnly, itNimbraOnly, itKalvexFirst };

struct TScriptFileLine {
    int LineNumber = 0;             // counted from 1
    std::u16string Key;             // the file's name in the payload
    std::u16string Destination;     // trimmed, shorthand unresolved
    bool IsDescriptor = false;      // the plugin's descriptor, which names the package
    bool UnknownShorthand = false;  // the destination goes nowhere
};

struct TSetupScript {
    std::u16string Title;
    TInstallKind Kind = TInstallKind::ikPlugin;
    std::u16string PackageId;                // from the last descriptor line
    std::u16string AppId;                    // "AppId=": the package's own name, which orvik-pack writes
    std::u16string Version = u"1";           // "version=" before the file list; 1 without one
    std::u16string DescriptorKey;            // empty: no descriptor
    std::vector<TInstallTo> InstallTo;       // in script order
    std::vector<TScriptFileLine> FileLines;  // package files and descriptors, in script order

    // The window's caption, from the kind: "Library Setup - Install", ...
    std::u16string Caption() const;
    // Applies the InstallTo statements one after the other to the buttons.
    void ApplyInstallTo(TIdeChoice& ide) const;
    // The package files' paths under the extraction folder, in script order.
    TStringList Sources(const std::u16string& extractionFolder) const;
    // Their destinations for one IDE; empty for an unknown shorthand.
    TStringList Targets(const TIdeFolders& ide, const std::u16string& systemFolder) const;
};

TSetupScript ReadSetupScript(const TStringList& scriptLines);

// What a descriptor destination names the package: its file name without
// ".mcpXXX"; empty for an unknown shorthand.
std::u16string DescriptorPackageId(const std::u16string& destination);

// The file lists of a package, entry i of each for one file.
struct TScriptFiles {
    const TStringList& SourceFiles;
    const TStringList& NimbraTargets;
    const TStringList& KalvexTargets;
};

// "FILE COUNT ERROR\r\n1" when the script lists no package file,
// "FILE COUNT ERROR\r\n2" when the lists differ in length, else empty.
std::u16string ScriptCountError(const TScriptFiles& files);

}  // namespace orvik::installer
