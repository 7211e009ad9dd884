// A fresh folder under the temporary folder for one test, removed with
// everything in it afterwards; paths are Windows paths on both targets.
#pragma once

#include "platform/FileStream.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvik::test {

inline std::filesystem::path HostFsPath(const std::u16string& path) {
#ifdef _WIN32
    return std::filesystem::path(path);
#else
    return std::filesystem::path(ToHostPath(path));
#endif
}

class ScratchFolder {
public:
    ScratchFolder() {
        // The empty .tmp file stays until the end: it keeps the name reserved,
        // so a test running in parallel cannot be given the same folder.
        reservation_ = TempFileName(TempPath(), u"OPT");
        EXPECT_FALSE(reservation_.empty());
        path_ = reservation_ + u".d\\";
        EXPECT_TRUE(CreateDir(path_));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(HostFsPath(path_), ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(HostFsPath(path_), ignored);
        DeleteFileAt(reservation_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with its final backslash.
    const std::u16string& Path() const { return path_; }
    std::u16string operator/(const std::u16string& name) const { return path_ + name; }

    void Write(const std::u16string& name, const std::string& bytes) const {
        TFileStream file(path_ + name, fmCreate);
        file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    std::string Read(const std::u16string& name) const {
        TFileStream file(path_ + name, fmOpenRead | fmShareDenyNone);
        std::string bytes(static_cast<size_t>(file.Size()), '\0');
        file.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }

private:
    std::u16string reservation_;
    std::u16string path_;
};

}  // namespace orvik::test
