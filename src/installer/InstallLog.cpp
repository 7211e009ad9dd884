/*
 * Keeps one file-scope stream: opening replaces it, LogLine writes only while it exists, and
 * closing destroys it.
 */
#include "installer/InstallLog.h"

#include "platform/FileStream.h"
#include "platform/Text.h"

#include <memory>

namespace orvik::installer {

namespace {
std::unique_ptr<TFileStream> logFile;
}

// The new file is created before the assignment, so an earlier log is closed only after the new
// one opened.
void OpenInstallLog(const std::u16string& path) { logFile = std::make_unique<TFileStream>(path, fmCreate); }

void LogLine(const std::u16string& text) {
    if (!logFile)
        return;
    const std::string line = ToUtf8(text) + "\r\n";
    logFile->WriteBuffer(line.data(), int32_t(line.size()));
}

void CloseInstallLog() { logFile.reset(); }

}  // namespace orvik::installer
