#include "unzip/UnzipCommands.h"

#include "archive/AbUtils.h"
#include "archive/DiskPrompts.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "zip/EntryData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace orvik::unzip {

namespace {

std::string MethodName(uint8_t method) {
    switch (method) {
    case kZipMethodStored: return "Stored";
    case kZipMethodShrunk: return "Shrunk";
    case kZipMethodReducedFactor1:
    case kZipMethodReducedFactor2:
    case kZipMethodReducedFactor3:
    case kZipMethodReducedFactor4: return "Reduced" + std::to_string(method - kZipMethodReducedFactor1 + 1);
    case kZipMethodImploded: return "Imploded";
    case kZipMethodDeflated: return "Deflated";
    case kZipMethodDeflate64: return "Deflate64";
    default: return "Method" + std::to_string(method);
    }
}

// Windows opens a device for these names, with any extension, in any
// folder: the "file" would be written to the device and never exist.
bool IsDeviceName(std::u16string segment) {
    segment = segment.substr(0, segment.find(u'.'));
    while (!segment.empty() && segment.back() == u' ')
        segment.pop_back();
    const std::u16string name = AsciiUpperCase(segment);
    if (name == u"CON" || name == u"PRN" || name == u"AUX" || name == u"NUL" || name == u"CONIN$" || name == u"CONOUT$")
        return true;
    return name.size() == 4 && (name.starts_with(u"COM") || name.starts_with(u"LPT")) && name[3] >= u'1' &&
           name[3] <= u'9';
}

// Refuses an entry whose path names a device in one of its parts.
void RefuseDeviceNames(TAbArchiveItem* item) {
    std::u16string path = item->GetStoredName();
    BackslashSeparators(path);
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(u'\\', start), path.size());
        if (IsDeviceName(path.substr(start, end - start)))
            throw EAbException(u"Cannot extract file - \"" + path.substr(start, end - start) +
                               u"\" is a device name on Windows");
        start = end + 1;
    }
}

std::string NameOf(TAbZipItem* item) { return ToUtf8(item->GetStoredName()); }

// Runs one entry, printing the reason it failed, or "OK" when asked to.
bool Report(std::ostream& out, const std::string& name, const std::function<void()>& action, bool reportOk = true) {
    try {
        action();
        if (reportOk)
            out << "OK      " << name << "\n";
        return true;
    } catch (const std::exception& e) {
        out << "FAILED  " << name << ": " << e.what() << "\n";
        return false;
    }
}

int Summary(std::ostream& out, const char* verb, int count, int failed) {
    if (failed == 0)
        out << "All " << count << " entries " << verb << " OK\n";
    else
        out << failed << " of " << count << " entries failed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

std::u16string FullPathOf(const std::u16string& argument) {
    return FromHostPath(ToUtf8(std::filesystem::absolute(std::filesystem::path(argument)).u16string()));
}

std::unique_ptr<TAbZipArchive> OpenArchive(const TUnzipOptions& options) {
    auto archive = std::make_unique<TAbZipArchive>(FullPathOf(options.Archive), fmOpenRead | fmShareDenyNone);
    AskTheUserForDisks(*archive);
    if (options.Password) {
        const std::string password = UnicodeToAnsi(*options.Password);
        archive->OnNeedPassword = [password](std::string& asked) { asked = password; };
    }
    archive->Load();
    return archive;
}

int ListEntries(TAbZipArchive& archive, std::ostream& out) {
    out << "    Length  Method        Size  CRC-32    Name\n";
    for (int i = 0; i < archive.ItemCount(); ++i) {
        TAbZipItem* item = archive.ZipItemAt(i);
        char line[80];
        std::snprintf(line, sizeof line, "%10lld  %-9s %10lld  %08x  ", static_cast<long long>(item->GetUnpackedSize()),
                      MethodName(item->CompressionMethod()).c_str(), static_cast<long long>(item->GetPackedSize()),
                      static_cast<unsigned>(item->GetCrc()));
        out << line << NameOf(item) << "\n";
    }
    out << archive.ItemCount() << " entries\n";
    return 0;
}

int TestEntries(TAbZipArchive& archive, std::ostream& out) {
    int failed = 0;
    for (int i = 0; i < archive.ItemCount(); ++i) {
        if (!Report(out, NameOf(archive.ZipItemAt(i)), [&] { archive.VerifyItemAt(i); }))
            ++failed;
    }
    return Summary(out, "tested", archive.ItemCount(), failed);
}

// The archive places every entry below the folder: stored paths are kept,
// but drives, leading separators and ".." are dropped from them.
int ExtractEntries(TAbZipArchive& archive, const std::u16string& folder, std::ostream& out) {
    const std::u16string root = FullPathOf(folder);
    if (!ForceDirectories(root))
        throw EAbNoSuchDirectory();
    archive.SetRootFolder(root);
    archive.UnpackOptions = uoMakeFolders | uoKeepPaths;
    int failed = 0;
    // A folder's time and attributes (a read-only one above all) come after
    // everything inside it, innermost first.
    std::vector<std::pair<TAbZipItem*, std::u16string>> folders;
    // Refused before the archive makes the entry's folders: on Windows a
    // folder named after a device cannot be made. The folders are made here,
    // so that one which cannot be made fails its entry only.
    archive.OnApproveItem = [&](TAbArchive& sender, TAbArchiveItem* item, TAbItemOperation, bool& allow) {
        std::u16string outputName;
        allow = Report(
            out, NameOf(static_cast<TAbZipItem*>(item)),
            [&] {
                RefuseDeviceNames(item);
                sender.ResolveOutputName(item, u"", outputName);
            },
            false);
        failed += allow ? 0 : 1;
    };
    archive.ExtractHelper = [&](TAbZipArchive& sender, TAbZipItem* item, const std::u16string& outputName) {
        const bool extracted = Report(out, NameOf(item), [&] {
            if (!item->IsFolder)
                return ExtractEntryToFile(sender, item, outputName);
            // Empty folders are made too, not only the folders of files.
            MakeFolderChain(outputName);
            folders.emplace_back(item, outputName);
        });
        failed += extracted ? 0 : 1;
    };
    archive.UnpackMatching(u"*.*");
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        ExtractEntryToFile(archive, folder->first, folder->second);
    return Summary(out, "extracted", archive.ItemCount(), failed);
}

int RunUnzip(const std::vector<std::u16string>& arguments, std::ostream& out, std::ostream& err) {
    TUnzipOptions options;
    try {
        options = ParseUnzipOptions(arguments);
    } catch (const EUsageError& e) {
        err << "orvik-unzip: " << e.what() << "\n" << kUsage;
        return 2;
    }
    if (options.Command == TUnzipCommand::Help) {
        out << kUsage;
        return 0;
    }
    try {
        const auto archive = OpenArchive(options);
        switch (options.Command) {
        case TUnzipCommand::List: return ListEntries(*archive, out);
        case TUnzipCommand::Test: return TestEntries(*archive, out);
        case TUnzipCommand::Extract: return ExtractEntries(*archive, options.Folder, out);
        case TUnzipCommand::Help: break;
        }
    } catch (const std::exception& e) {
        err << "orvik-unzip: " << ToUtf8(options.Archive) << ": " << e.what() << "\n";
    }
    return 2;
}

}  // namespace orvik::unzip
