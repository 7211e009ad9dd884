// Text helpers of the installer that the archive's path vocabulary
// (archive/AbUtils.h: path part, name part, folder part) does not cover.
#pragma once

#include <string>

namespace orvik::installer {

// Every occurrence of `what` replaced by `with`; an empty `what` replaces nothing.
std::u16string ReplaceAll(std::u16string text, const std::u16string& what, const std::u16string& with);
// A drive-rooted ("C:\...") or UNC ("\\server\...") path.
bool IsAbsolutePath(const std::u16string& path);

}  // namespace orvik::installer
