/*
 * Owns one uniquely named temporary folder for the lifetime of a test and translates paths inside
 * it. Host gives host file-system paths, while operator/ and Path give Windows paths. Write and
 * Read go through the standard-library whole-file helpers on the host path.
 */
#include "tests/support/scratch_folder.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/whole_file.h"

#include <random>
#include <stdexcept>

namespace orvik::test {

TScratchFolder::TScratchFolder() {
    // create_directory fails on an existing name, so tests running side by
    // side never share a folder.
    std::random_device entropy;
    // Tries up to 100 random names; create_directory returns false for a name that exists, and
    // after 100 collisions construction throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        root_ = std::filesystem::temp_directory_path() / ("orvik-test-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(root_))
            return;
    }
    throw std::runtime_error("cannot create a scratch folder");
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored;
    // Adds owner permissions to every entry before removal, so read-only files and folders a test
    // left behind cannot stop remove_all. Errors are swallowed, because an exception escaping the
    // destructor would terminate the program.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TScratchFolder::Host(const std::u16string& relative) const {
    // Turns backslashes into slashes, so "a\b.txt" becomes two path segments on POSIX too.
    std::u16string portable = relative;
    for (auto& c : portable)
        if (c == u'\\')
            c = u'/';
    return root_ / std::filesystem::path(portable);
}

std::filesystem::path TScratchFolder::Host(const std::string& relative) const { return Host(FromUtf8(relative)); }

std::u16string TScratchFolder::Path() const { return *this / u""; }

std::u16string TScratchFolder::operator/(const std::u16string& relative) const {
#ifdef _WIN32
    std::u16string path = Host(relative).u16string();
    for (auto& c : path)
        if (c == u'/')
            c = u'\\';
#else
    // On other hosts, the platform maps the host path back to a Windows path.
    std::u16string path = FromHostPath(Host(relative).string());
#endif
    // Only an empty relative path, meaning the folder itself, gains a trailing backslash, and only
    // when it lacks one.
    return relative.empty() && !path.ends_with(u'\\') ? path + u'\\' : path;
}

std::u16string TScratchFolder::operator/(const std::string& relative) const { return *this / FromUtf8(relative); }

void TScratchFolder::Write(const std::u16string& relative, const std::string& bytes) const {
    WriteWholeFile(Host(relative), bytes);
}

std::string TScratchFolder::Read(const std::u16string& relative) const { return ReadWholeFile(Host(relative)); }

}  // namespace orvik::test
