/*
 * Runs orvik-pack in-process. It parses the arguments and prints help (status 0) or a usage error
 * (status 2). Otherwise it packs, sends every warning to err and the summary to out, and turns any
 * std::exception into status 1.
 */
#include "pack/PackMain.h"

#include "pack/CommandLine.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <cstdio>
#include <iomanip>

namespace orvik::pack {

namespace {

// The archive size is the written total minus the stub, so a signature added after the archive
// counts in it. Names are left-aligned in 16 columns, sizes right-aligned in 12.
void Report(const TPackOptions& options, const TPackResult& result, std::ostream& out) {
    out << "Wrote " << ToHostPath(options.output) << ": stub " << result.stubSize << " bytes + archive "
        << result.totalSize - result.stubSize << " bytes = " << result.totalSize << " bytes\n";
    out << "  " << std::left << std::setw(16) << "entry" << std::right << std::setw(12) << "size" << std::setw(12)
        << "deflated"
        << "  CRC-32\n";
    for (const TZipWrittenEntry& entry : result.entries) {
        char crc[9];
        // Eight lowercase hex digits with leading zeros; nine bytes leave room for the terminator.
        std::snprintf(crc, sizeof crc, "%08x", entry.crc);
        out << "  " << std::left << std::setw(16) << entry.name << std::right << std::setw(12) << entry.unpackedSize
            << std::setw(12) << entry.packedSize << "  " << crc << "\n";
    }
    // Reached only when PackSetup has returned, which happens only after the written file has been
    // read back.
    out << result.entries.size() << " entries read back with the installer's reader; every CRC-32 matches.\n";
}

}  // namespace

int PackMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = ParseCommandLine(args);
    if (std::holds_alternative<THelpRequest>(parsed)) {
        out << kHelpText;
        return 0;
    }
    if (const TUsageError* usage = std::get_if<TUsageError>(&parsed)) {
        err << "orvik-pack: " << usage->message << "\nTry \"orvik-pack --help\".\n";
        return 2;
    }
    const TPackOptions& options = std::get<TPackOptions>(parsed);
    try {
        const TPackResult result = PackSetup(options);
        for (const std::u16string& warning : result.warnings)
            err << "orvik-pack: warning: " << ToUtf8(warning) << "\n";
        Report(options, result, out);
        return 0;
    } catch (const std::exception& e) {
        err << "orvik-pack: nothing written.\n" << e.what() << "\n";
        return 1;
    }
}

}  // namespace orvik::pack
