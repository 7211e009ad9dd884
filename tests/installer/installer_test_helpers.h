// Shared by the installer's unit tests.
#pragma once

#include "installer/Global.h"
#include "platform/StringList.h"

#include <initializer_list>

inline orvik::TStringList ListOf(std::initializer_list<std::u16string> lines) {
    orvik::TStringList list;
    for (const auto& line : lines)
        list.Add(line);
    return list;
}

// Known values for the folder globals, so that resolved paths can be read
// off by eye in the tables of the tests.
inline void SetExampleFolderGlobals() {
    using namespace orvik::installer;
    NimbraUserIncludesFolder = u"N:\\Inc\\Sources\\User\\";
    KalvexUserIncludesFolder = u"K:\\Inc\\Sources\\User\\";
    NimbraIncludesFolder = u"N:\\Inc\\";
    KalvexIncludesFolder = u"K:\\Inc\\";
    NimbraCompilerFolder = u"N:\\Comp\\";
    KalvexCompilerFolder = u"K:\\Comp\\";
    NimbraPluginFolder = u"N:\\Plug\\";
    KalvexPluginFolder = u"K:\\Plug\\";
    NimbraIdeFolder = u"N:\\Ide\\";
    KalvexIdeFolder = u"K:\\Ide\\";
    NimbraPluginMcpFolder = u"N:\\Mcp\\";
    KalvexPluginMcpFolder = u"K:\\Mcp\\";
    NimbraLibraryUserFolder = u"N:\\Lib\\";
    KalvexLibraryUserFolder = u"K:\\Lib\\";
    SystemFolder = u"C:\\Windows\\System32\\";
    TempFolder = u"T:\\Temp\\0A1B2C3D\\";
}
