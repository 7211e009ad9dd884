// The /LOG file: a plain-text line for every step of the run (payload,
// script, each file copied or kept, record), written as it happens, so
// that the log tells how far a run came even when it ends early.
#pragma once

#include <string>

namespace orvik::installer {

// Creates or empties the file; raises the file error when it cannot.
void OpenInstallLog(const std::u16string& path);
// One line in UTF-8 with CR LF; does nothing while no log is open.
void LogLine(const std::u16string& text);
void CloseInstallLog();

}  // namespace orvik::installer
