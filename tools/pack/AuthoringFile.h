// The authoring form of a package: a small text file that names the real
// source files and their destinations; the packer writes setup.ini and gives
// the files their neutral names (FILE_1.PKG, FILE_2.PKG, ...) itself.
//
//   # Lines starting with # are comments; blank lines are ignored.
//   title: Example Library Files Install
//   ide: kalvex              (kalvex, nimbra or either)
//   kind: library            (plugin, library, support-files or user-includes)
//   version: 2.1             (optional; 1 when not given)
//   id: Example.Graphics     (optional; the package's name for upgrades and
//                            uninstall, made from the title when not given)
//   file: docs/Example.chm => $LIBRARY_USER$\Graphics\Example.chm
//   descriptor: Tool.mcpXXX => $PLUGIN_MCP$\Tool.mcpXXX   (plugins only)
//
// Sources are relative to the description's folder unless absolute.
#pragma once

#include "pack/Package.h"

namespace orvik::pack {

// `path` is a Windows path. Raises EPackError naming the line of a mistake.
TPackage LoadAuthoringFile(const std::u16string& path);

// What the author wrote, before it becomes a script.
struct TAuthoredFile {
    std::u16string source;
    std::u16string destination;
    bool isDescriptor;
};
struct TAuthoredPackage {
    std::u16string title;
    int installTo;    // 0 first IDE (Kalvex), 1 second (Nimbra), 2 either
    int installType;  // 0 plugin, 1 library, 2 support files, 3 user includes
    std::vector<TAuthoredFile> files;
    std::u16string version;  // the package's, as setup.ini's "version=" carries it
    std::u16string id;       // setup.ini's "AppId="; empty: made from the title
};

// setup.ini for the package: ASCII when it can be, else UTF-8 with its mark.
std::string BuildSetupScript(const TAuthoredPackage& package);

}  // namespace orvik::pack
