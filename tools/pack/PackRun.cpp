/*
 * Builds Setup.exe end to end. PackSetup loads the package from a folder, its setup.ini or a
 * description, and gathers every problem with the package and the options before writing anything.
 * It then writes the identified stub and the archive into a temporary file beside the output and
 * reads that file back. If signing is asked for, it signs into a second temporary file and reads
 * that back too, and only then moves the result over the output. Each temporary name is registered
 * with TPartialFiles as it is made.
 */
#include "pack/PackRun.h"

#include "pack/AuthoringFile.h"
#include "pack/FileBytes.h"
#include "pack/PackError.h"
#include "pack/PackageChecks.h"
#include "pack/PackageFolder.h"
#include "pack/PartialFiles.h"
#include "pack/ReadBack.h"
#include "pack/ScriptEncoding.h"
#include "pack/SetupWriter.h"
#include "pack/ShownPath.h"
#include "pack/StubImage.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik::pack {

namespace {

// Keeps the trailing separator; when there is none, npos + 1 wraps to 0 and the folder is empty.
std::u16string FolderOf(const std::u16string& path) { return path.substr(0, path.find_last_of(u"\\/") + 1); }

// Tried in order: an existing folder, given a trailing backslash; then a path whose last part
// SameTextAscii matches with setup.ini, so C:\pkg\setup.ini gives C:\pkg\; then any existing file,
// read as a description.
TPackage LoadPackage(const std::u16string& input) {
    if (DirectoryExists(input))
        return LoadPackageFolder(input.ends_with(u'\\') ? input : input + u'\\');
    if (SameTextAscii(input.substr(FolderOf(input).size()), u"setup.ini"))
        return LoadPackageFolder(FolderOf(input));
    if (!FileExists(input))
        throw EPackError(u"There is no package folder or description " + ShownPath(input));
    return LoadAuthoringFile(input);
}

// Collects every problem instead of stopping at the first, so one run reports them all, one per
// line. Signing is checked only when it is asked for, and an existing output counts as a problem
// only without --force.
std::vector<std::u16string> FindProblems(const TPackage& package, const TPackOptions& options) {
    std::vector<std::u16string> problems = FindPackageProblems(package);
    const std::vector<std::u16string> identity = IdentityProblems(package, options.identity);
    problems.insert(problems.end(), identity.begin(), identity.end());
    if (std::optional<std::u16string> stub = StubProblem(options.stub))
        problems.push_back(*stub);
    if (options.signing.Requested()) {
        const std::vector<std::u16string> signing = SigningProblems(options.signing);
        problems.insert(problems.end(), signing.begin(), signing.end());
    }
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

// An existing output is deleted only here, after the new file has been fully written and checked.
void MoveIntoPlace(const std::u16string& written, const std::u16string& output) {
    if (FileExists(output) && !DeleteFileAt(output))
        throw EPackError(u"The output " + ShownPath(output) + u" cannot be replaced: " +
                         SysErrorMessage(LastOSError()));
    if (!MoveFileTo(written, output))
        throw EPackError(u"The output " + ShownPath(output) + u" cannot be written: " + SysErrorMessage(LastOSError()));
}

// Made in the output's folder with the prefix opk; an empty name means no file could be made
// there.
std::u16string NewFileBeside(const std::u16string& output) {
    std::u16string name = TempFileName(FolderOf(output), u"opk");
    if (name.empty())
        throw EPackError(u"No file can be made in the folder of " + ShownPath(output) + u": " +
                         SysErrorMessage(LastOSError()));
    return name;
}

}  // namespace

TPackResult PackSetup(const TPackOptions& options) {
    TPackage package = LoadPackage(options.input);
    std::vector<std::u16string> problems = FindProblems(package, options);
    if (!problems.empty())
        throw EPackError(JoinLines(problems));

    TPackResult result;
    const std::string stub = IdentifiedStub(ReadFileBytes(options.stub),
                                            IdentityOf(package, options.identity, options.output), result.warnings);
    // Written under temporary names in the output's folder, so that a
    // failure midway (a failed signing too) never leaves a half-made
    // Setup.exe.
    TPartialFiles partials;
    std::u16string written = partials.Add(NewFileBeside(options.output));
    result.entries = WriteSetup(package, stub, written, options.fixedDosTime);
    result.stubSize = int64_t(stub.size());
    // The unsigned file is read back before the signer runs, so a bad archive is found first.
    VerifySetup(written, result.stubSize, result.entries);
    if (options.signing.Requested()) {
        // A name that is free: the signer writes only new files.
        const std::u16string signedFile = partials.Add(written + u".signed");
        const std::vector<std::u16string> stamping = SignSetup(options.signing, written, signedFile);
        result.warnings.insert(result.warnings.end(), stamping.begin(), stamping.end());
        // The installer must still find its payload behind the signature.
        VerifySetup(signedFile, result.stubSize, result.entries);
        written = signedFile;
    }
    // Measured on the final file, so the bytes of a signature are counted.
    result.totalSize = FileSize(written);
    // These come out as warnings, not problems, so they never stop a build that got this far.
    const std::vector<std::u16string> names = RecordTextWarnings(package);
    result.warnings.insert(result.warnings.end(), names.begin(), names.end());
    MoveIntoPlace(written, options.output);
    return result;
}

}  // namespace orvik::pack
