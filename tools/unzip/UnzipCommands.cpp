#include "unzip/UnzipCommands.h"

#include "decompress/AbUnzPrc.h"
#include "platform/CodePage.h"
#include "platform/CountingSink.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace orvik::unzip {

namespace {

std::string MethodName(uint8_t method) {
    switch (method) {
        case kZipMethodStored:
            return "Stored";
        case kZipMethodShrunk:
            return "Shrunk";
        case kZipMethodReducedFactor1:
        case kZipMethodReducedFactor1 + 1:
        case kZipMethodReducedFactor1 + 2:
        case kZipMethodReducedFactor4:
            return "Reduced" + std::to_string(method - kZipMethodReducedFactor1 + 1);
        case kZipMethodImploded:
            return "Imploded";
        case kZipMethodDeflated:
            return "Deflated";
        case kZipMethodDeflate64:
            return "Deflate64";
        default:
            return "Method" + std::to_string(method);
    }
}

std::string NameOf(TAbZipItem* item) {
    return ToUtf8(item->GetStoredName());
}

// Runs one entry, printing "OK" or the reason it failed.
bool Report(std::ostream& out, const std::string& name, const std::function<void()>& action) {
    try {
        action();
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
        TAbZipItem* item = archive.ZipItemAt(i);
        TCountingSink sink;
        if (!Report(out, NameOf(item), [&] {
                if (!item->IsFolder)
                    DecodeEntry(archive, item, &sink);
            }))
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
    archive.ExtractHelper = [&](TAbZipArchive& sender, TAbZipItem* item, const std::u16string& outputName) {
        const bool extracted = Report(out, NameOf(item), [&] {
            // Empty folders are made too, not only the folders of files.
            if (item->IsFolder && !ForceDirectories(outputName))
                throw EAbNoSuchDirectory();
            ExtractEntryToFile(sender, item, outputName);
        });
        failed += extracted ? 0 : 1;
    };
    archive.UnpackMatching(u"*.*");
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
    try {
        const auto archive = OpenArchive(options);
        switch (options.Command) {
            case TUnzipCommand::List:
                return ListEntries(*archive, out);
            case TUnzipCommand::Test:
                return TestEntries(*archive, out);
            case TUnzipCommand::Extract:
                return ExtractEntries(*archive, options.Folder, out);
        }
    } catch (const std::exception& e) {
        err << "orvik-unzip: " << ToUtf8(options.Archive) << ": " << e.what() << "\n";
    }
    return 2;
}

}  // namespace orvik::unzip
