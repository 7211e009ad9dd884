// Test helpers for the installer: a registry for the two IDEs, a scoped
// environment variable, a recorder for owner-less message boxes, and known
// values for the folder globals.
#pragma once

#include "installer/Global.h"
#include "platform/MessageBox.h"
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

struct TRecordedBox {
    std::u16string Text;
    std::u16string Caption;
    uint32_t Flags;
};

// Records every owner-less message box and answers it with "OK".
class TMessageBoxRecorder {
public:
    TMessageBoxRecorder();
    ~TMessageBoxRecorder();
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    std::vector<TRecordedBox> Boxes;

private:
    TMessageBoxHandler previous_;
};

inline TStringList ListOf(std::initializer_list<std::u16string> lines) {
    TStringList list;
    for (const auto& line : lines)
        list.Add(line);
    return list;
}

// Known values for the folder globals, so that resolved paths can be read
// off by eye in the tables of the tests.
inline void SetExampleFolderGlobals() {
    using namespace installer;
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

}  // namespace orvik::test
