// A fresh folder under the temporary folder for one test, removed with
// everything in it afterwards (also what a test made read-only).
#pragma once

#include <filesystem>
#include <string>

namespace orvik::test {

class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // Host paths of the folder and of a path in it ("a/b.txt").
    const std::filesystem::path& Host() const { return root_; }
    std::filesystem::path Host(const std::u16string& relative) const;
    std::filesystem::path Host(const std::string& relative) const;
    // Windows paths: the folder with its final "\", and a path in it (either
    // separator may be used in `relative`).
    std::u16string Path() const;
    std::u16string operator/(const std::u16string& relative) const;
    std::u16string operator/(const std::string& relative) const;

    void Write(const std::u16string& relative, const std::string& bytes) const;
    std::string Read(const std::u16string& relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace orvik::test
