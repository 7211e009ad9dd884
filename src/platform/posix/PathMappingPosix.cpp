// Windows paths on the host, mapped as Wine maps them: "Z:\" is the host
// root, another drive letter is the folder named by ORVIK_DRIVE_<LETTER>.
// Drives without a mapping and UNC shares lead to a folder that can never
// exist, so every operation on them fails as on a missing drive.
#include "platform/FileSystem.h"

#include "platform/Text.h"

#include <cstdlib>
#include <string>

namespace orvik {

namespace {

constexpr const char* kNowhere = "/dev/null/unmapped";

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

std::string DriveRoot(char16_t letter) {
    const char upper = static_cast<char>(letter >= u'a' ? letter - 32 : letter);
    if (upper == 'Z')
        return "";
    const char* mapped = std::getenv((std::string("ORVIK_DRIVE_") + upper).c_str());
    if (mapped == nullptr || *mapped == '\0')
        return std::string(kNowhere) + "-" + upper;
    std::string root(mapped);
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root == "/" ? "" : root;
}

std::string Slashes(std::u16string_view path) {
    std::u16string host(path);
    for (auto& c : host)
        c = c == u'\\' ? u'/' : c == kHostBackslash ? u'\\' : c;
    return ToUtf8(host);
}

}  // namespace

std::string ToHostPath(const std::u16string& windowsPath) {
    std::u16string_view path = windowsPath;
    if (path.starts_with(u"\\\\?\\"))
        path.remove_prefix(4);
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':') {
        const std::string rest = Slashes(path.substr(2));
        return DriveRoot(path[0]) + (rest.starts_with('/') ? rest : "/" + rest);
    }
    if (path.starts_with(u"\\\\") || path.starts_with(u"//"))
        return std::string(kNowhere) + "-unc" + Slashes(path.substr(1));
    return Slashes(path);
}

}  // namespace orvik
