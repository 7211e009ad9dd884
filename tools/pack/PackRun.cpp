#include "pack/PackRun.h"

#include "pack/AuthoringFile.h"
#include "pack/PackError.h"
#include "pack/PackageChecks.h"
#include "pack/PackageFolder.h"
#include "pack/ReadBack.h"
#include "pack/SetupWriter.h"
#include "pack/ShownPath.h"
#include "pack/StubImage.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik::pack {

namespace {

std::u16string FolderOf(const std::u16string& path) { return path.substr(0, path.find_last_of(u"\\/") + 1); }

TPackage LoadPackage(const std::u16string& input) {
    if (DirectoryExists(input))
        return LoadPackageFolder(input.ends_with(u'\\') ? input : input + u'\\');
    if (SameTextAscii(input.substr(FolderOf(input).size()), u"setup.ini"))
        return LoadPackageFolder(FolderOf(input));
    if (!FileExists(input))
        throw EPackError(u"There is no package folder or description " + ShownPath(input));
    return LoadAuthoringFile(input);
}

std::vector<std::u16string> FindProblems(const TPackage& package, const TPackOptions& options) {
    std::vector<std::u16string> problems = FindPackageProblems(package);
    if (std::optional<std::u16string> stub = StubProblem(options.stub))
        problems.push_back(*stub);
    if (FileExists(options.output) && !options.force)
        problems.push_back(u"The output " + ShownPath(options.output) + u" exists (--force replaces it)");
    return problems;
}

std::u16string JoinLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const std::u16string& line : lines)
        text += (text.empty() ? u"" : u"\n") + line;
    return text;
}

int64_t FileSize(const std::u16string& path) { return TFileStream(path, fmOpenRead | fmShareDenyWrite).Size(); }

void MoveIntoPlace(const std::u16string& written, const std::u16string& output) {
    if (FileExists(output) && !DeleteFileAt(output))
        throw EPackError(u"The output " + ShownPath(output) + u" cannot be replaced: " + SysErrorMessage(LastOSError()));
    if (!MoveFileTo(written, output))
        throw EPackError(u"The output " + ShownPath(output) + u" cannot be written: " + SysErrorMessage(LastOSError()));
}

}  // namespace

TPackResult PackSetup(const TPackOptions& options) {
    TPackage package = LoadPackage(options.input);
    std::vector<std::u16string> problems = FindProblems(package, options);
    if (!problems.empty())
        throw EPackError(JoinLines(problems));

    // Written under a temporary name in the output's folder, so that a
    // failure midway never leaves a half-made Setup.exe.
    std::u16string partial = TempFileName(FolderOf(options.output), u"opk");
    if (partial.empty())
        throw EPackError(u"No file can be made in the folder of " + ShownPath(options.output) + u": " +
                         SysErrorMessage(LastOSError()));
    TPackResult result;
    try {
        result.entries = WriteSetup(package, options.stub, partial, options.fixedDosTime);
        result.stubSize = FileSize(options.stub);
        result.totalSize = FileSize(partial);
        VerifySetup(partial, result.stubSize, result.entries);
        MoveIntoPlace(partial, options.output);
    } catch (...) {
        DeleteFileAt(partial);
        throw;
    }
    return result;
}

}  // namespace orvik::pack
