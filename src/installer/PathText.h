// Windows path vocabulary for the installer's own texts: "\" and ":" end the
// folder part.
#pragma once

#include <string>

namespace orvik::installer {

// Up to and including the last "\" or ":"; empty when there is none.
std::u16string FolderPart(const std::u16string& path);
// The text after the last "\" or ":".
std::u16string FileNamePart(const std::u16string& path);
// Every occurrence of `what` replaced by `with`; an empty `what` replaces nothing.
std::u16string ReplaceAll(std::u16string text, const std::u16string& what, const std::u16string& with);
// A drive-rooted ("C:\...") or UNC ("\\server\...") path.
bool IsAbsolutePath(const std::u16string& path);

}  // namespace orvik::installer
