// One IDE as a place to install to: its folders from the registry, the
// include folders derived from them, and the package files' destinations
// there once the script is read. Choosing an IDE picks one such value.
#pragma once

#include "installer/Global.h"
#include "platform/StringList.h"

#include <string>

namespace orvik::installer {

struct TIdeFolders {
    TIde Which = TIde::Kalvex;
    std::u16string Ide, Compiler, LibraryUser, Plugin, PluginMcp;
    // Built whatever the compiler folder holds: without one they are the
    // relative texts "Includes\" and "Includes\Sources\User\".
    std::u16string Includes, UserIncludes;
    // Entry i is where package file i goes; empty when it goes nowhere.
    TStringList Targets;

    static TIdeFolders Read(TIde which);
    bool Installed() const;
    // The IDE as the window's texts name it: "Kalvex" or "Nimbra18".
    std::u16string Word() const;
};

}  // namespace orvik::installer
