// Text helpers of the installer that the archive's path vocabulary
// (archive/AbUtils.h: path part, name part, folder part) does not cover.
#pragma once

#include <string>

namespace orvik::installer {

// Every occurrence of `what` replaced by `with`; an empty `what` replaces nothing.
std::u16string ReplaceAll(std::u16string text, const std::u16string& what, const std::u16string& with);

// A full path as Windows takes it, with "\" or "/" as separators:
// drive-rooted ("C:\x", "C:/x"), UNC ("\\server\x", "//server/x") or rooted
// on the current drive ("\x"). Relative and drive-relative ("C:x") paths
// are not full paths.
bool IsFullPath(const std::u16string& path);
// A path rooted on the current drive ("\Tools\") with that drive in front,
// the way Windows resolves it; every other path unchanged.
std::u16string WithCurrentDrive(const std::u16string& path);

// The text after the last "\", "/" or ":": Windows takes all three as the
// end of a folder.
std::u16string FileNameOf(const std::u16string& path);
// A name that names a file of its own in whatever folder it is put: not
// "." or "..", no device name (NUL, CON, COM1, ...; also with an
// extension), no character Windows refuses in a name. The empty name is
// allowed (a library package has no name).
bool IsPlainFileName(const std::u16string& name);

}  // namespace orvik::installer
