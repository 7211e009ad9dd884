// Test helpers for the installer: a scratch folder on the host, a registry
// file for the two IDEs, and a recorder for owner-less message boxes.
#pragma once

#include "platform/MessageBox.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvik::testing {

// A fresh host folder, removed with everything in it at the end.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Host() const { return root_; }
    std::filesystem::path Host(const std::string& relative) const { return root_ / relative; }
    // The Windows path of the folder (with a final "\") or of a path in it.
    std::u16string Win(const std::string& relative = "") const;

private:
    std::filesystem::path root_;
};

void WriteHostFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadHostFile(const std::filesystem::path& path);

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

}  // namespace orvik::testing
