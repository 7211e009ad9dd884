// The package's setup script: title, kind, which IDE may receive it, and the
// package files with their destinations for both IDEs.
#pragma once

#include "installer/IdeChoice.h"
#include "platform/StringList.h"

#include <string>

namespace orvik::installer {

// The file lists the script fills; entry i of each belongs to one file.
struct TScriptFiles {
    TStringList& SourceFiles;
    TStringList& NimbraTargets;
    TStringList& KalvexTargets;
};

// Applies every line of the script in order: sets PackageTitle, PackageId,
// DescriptorSource and InstallKind, fills the file lists and changes the IDE
// choice as the InstallTo statements ask. Returns the window caption.
std::u16string ReadSetupScript(const TStringList& scriptLines, TIdeChoice& ide, const TScriptFiles& files);

// "FILE COUNT ERROR\r\n1" when the script lists no package file,
// "FILE COUNT ERROR\r\n2" when the lists differ in length, else empty.
std::u16string ScriptCountError(const TScriptFiles& files);

}  // namespace orvik::installer
