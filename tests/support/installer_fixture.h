// Test helpers for the installer: a registry for the two IDEs, a scoped
// environment variable, and known folders for both IDEs.
#pragma once

#include "installer/IdeFolders.h"
#include "platform/StringList.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace orvik::test {

// Values under HKEY_CURRENT_USER\Software\Feldane\<ide>IDE\Install for one
// test. On POSIX they go to a registry file named by ORVIK_REGISTRY (whose
// previous setting comes back at the end); on Windows into the real
// registry, whose Software\Feldane key is removed before and after.
class TTestRegistry {
public:
    explicit TTestRegistry(const TScratchFolder& scratch);
    ~TTestRegistry();
    TTestRegistry(const TTestRegistry&) = delete;
    TTestRegistry& operator=(const TTestRegistry&) = delete;

    // ide is "Kalvex" or "Nimbra".
    void SetText(const std::string& ide, const std::string& name, const std::u16string& text);
    void SetDword(const std::string& ide, const std::string& name, uint32_t value);

private:
    void Save() const;  // POSIX only

    std::filesystem::path file_;
    // key -> value name -> .reg data text
    std::map<std::string, std::map<std::string, std::string>> keys_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// Sets an environment variable for the life of the object.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value);
    ~TScopedEnv();
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    std::string name_, previous_;
    bool hadPrevious_;
};

inline TStringList ListOf(std::initializer_list<std::u16string> lines) {
    TStringList list;
    for (const auto& line : lines)
        list.Add(line);
    return list;
}

// Known folders for both IDEs, so that resolved paths can be read off by
// eye in the tables of the tests.
inline installer::TIdeFolders ExampleFolders(installer::TIde which) {
    const std::u16string drive = which == installer::TIde::Kalvex ? u"K:" : u"N:";
    installer::TIdeFolders folders;
    folders.Which = which;
    folders.UserIncludes = drive + u"\\Inc\\Sources\\User\\";
    folders.Includes = drive + u"\\Inc\\";
    folders.Compiler = drive + u"\\Comp\\";
    folders.Plugin = drive + u"\\Plug\\";
    folders.Ide = drive + u"\\Ide\\";
    folders.PluginMcp = drive + u"\\Mcp\\";
    folders.LibraryUser = drive + u"\\Lib\\";
    return folders;
}
inline const std::u16string kExampleSystemFolder = u"C:\\Windows\\System32\\";

}  // namespace orvik::test
