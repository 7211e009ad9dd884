/*
 * Turns orvik-pack's arguments into TPackOptions, a help request or a usage error, and holds the
 * help text that PackMain prints. TParser walks the arguments once with next_, and Value consumes
 * the argument after an option as that option's value. A problem is recorded in error_ and checked
 * after every argument, so parsing stops at the first one. The stub, output and package paths are
 * made absolute only after the loop, once the stub and the package are both known to be given.
 */
#include "pack/CommandLine.h"

#include "pack/HostPath.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "zipwrite/DosDateTime.h"

#include <filesystem>

namespace orvik::pack {

// Printed unchanged for -h or --help; being a raw string, it shows the backslashes and quotes in
// its examples literally.
const char* const kHelpText = R"(orvik-pack - builds Setup.exe: the installer stub with the package appended.

Usage:
  orvik-pack --stub OrvikSetup.exe [--output Setup.exe] [--force]
             [--time YYYY-MM-DDTHH:MM:SS] [version options] [signing options]
             PACKAGE

PACKAGE is either
  - a package folder: setup.ini and the files its [FILES] lines name
    (FILE_1.PKG, ...), packed as they are; or
  - a description file, from which orvik-pack writes setup.ini and names the
    files FILE_1.PKG, FILE_2.PKG, ... itself. Its lines:
      # comment
      title: Example Plugin
      ide: either                (kalvex, nimbra or either)
      kind: plugin               (plugin, library, support-files or user-includes)
      version: 2.1               (optional; 1 when not given)
      id: Example.Plugin         (optional; the name upgrades and uninstall go by,
                                 made from the title when not given)
      file: SOURCE => DESTINATION
      descriptor: SOURCE => DESTINATION      (a plugin's .mcpXXX file)
    SOURCE is relative to the description's folder unless absolute.
    DESTINATION starts with one of $INCLUDES_USER$\ $INCLUDE$\ $COMPILER$\
    $PLUGIN$\ $IDE$\ $PLUGIN_MCP$\ $LIBRARY_USER$\ $SYSTEM32$, or is a full path.

Options:
  -s, --stub FILE     the installer executable to put in front (required)
  -o, --output FILE   the Setup.exe to write (default: Setup.exe)
  -f, --force         replace the output if it exists
  -t, --time WHEN     stamp every entry with this local time instead of the
                      files' own times, so the same input gives the same bytes
  -h, --help          this text

Version information (Explorer's Details tab of Setup.exe): the product name
is the package's title, the file and product version its setup.ini "version="
(2.1, 2.1.0.7 or 2.1 beta; 1 when it has none), the original file name the
output's name. The package carries no more; these options add the rest:
  --company TEXT      the company name
  --copyright TEXT    the copyright line
  --description TEXT  the file description (default: the title + " Setup")
  --icon FILE         Setup.exe's icon (.ico) in place of the installer's own

Signing (Authenticode, with osslsigncode, as the last step):
  --sign-pkcs12 FILE         the certificate and key as a PKCS#12 file, or
  --sign-cert FILE --sign-key FILE
                             the certificate (chain) and its private key, or
  --sign-pkcs11-module FILE --sign-pkcs11-key URI
                             a key in a PKCS#11 token (smart card, HSM): the
                             token's PKCS#11 library and the key's URI, such
                             as "pkcs11:token=Company;object=signing;type=private",
                             with its certificate from --sign-cert FILE or
  --sign-pkcs11-cert URI     from the token
  --sign-pkcs11-engine FILE  OpenSSL's pkcs11 engine, when it is not found
                             by name (Debian: libengine-pkcs11-openssl)
  --sign-password-file FILE  the key's password or the token's PIN: the
                             file's first line, or
  --sign-password-env NAME   the value of the environment variable NAME
                             (never taken on the command line, nor in a URI)
  --sign-description TEXT    the name Windows shows for the signed program
  --sign-url URL             a web page about it
  --sign-timestamp URL       an RFC 3161 time-stamping server; repeat it to
                             name others, tried in turn until one answers
  A failed signing writes nothing.

Nothing is written when a check fails: missing or unreadable files, script
lines the installer would skip or misread, a setup.ini in UTF-8 without a byte
order mark, unknown shorthands, sizes beyond the 32-bit ZIP format, duplicate
names, an existing output, a stub that is not a Windows executable. A title or
destination that the uninstall record's ANSI code page cannot hold is packed
with a warning naming the characters. After writing, every entry is read back
and its CRC-32 checked.

Example (plugin.orvik):
  title: Example Tool Plugin
  ide: either
  kind: plugin
  file: ExampleTool.exe => $PLUGIN$\ExampleTool\ExampleTool.exe
  file: readme.txt => $PLUGIN$\ExampleTool\readme.txt
  descriptor: ExampleTool.mcpXXX => $PLUGIN_MCP$\ExampleTool.mcpXXX

  orvik-pack --stub OrvikSetup.exe --output ExampleToolSetup.exe \
             --time 2024-01-01T00:00:00 plugin.orvik
)";

namespace {

// Resolves against the current directory and normalizes lexically, so "../pkg/./x.orvik" loses its
// dot parts. Going through FilesystemPath keeps the UTF-8 text intact before FromHostPath makes it
// a Windows path.
std::u16string WindowsPath(const std::string& hostPath) {
    return FromHostPath(HostPathOf(std::filesystem::absolute(FilesystemPath(hostPath)).lexically_normal()));
}

class TParser {
public:
    // Keeps a reference to args, so the parser must not outlive the vector; ParseCommandLine uses
    // it within one call only.
    explicit TParser(const std::vector<std::string>& args) : args_(args) {}

    // Options may come in any order, and a later one replaces an earlier one, except
    // --sign-timestamp, which collects every value in order. Any other argument starting with "-",
    // or a second package, is unexpected. Help is honoured only if it is reached before an error:
    // "-x -h" is a usage error, while "-h -x" prints help. The password variable, PKCS#11 URIs,
    // description and URL are kept as given rather than made into paths.
    std::variant<TPackOptions, THelpRequest, TUsageError> Parse() {
        // output defaults to Setup.exe, which WindowsPath later places in the current directory.
        std::string stub, output = "Setup.exe", input;
        TPackOptions options;
        for (next_ = 0; next_ < args_.size();) {
            // next_ moves here and again inside Value, so an option and its value are consumed
            // together; a value is taken as it is even if it starts with "-".
            const std::string& arg = args_[next_++];
            if (arg == "-h" || arg == "--help")
                return THelpRequest{};
            if (arg == "-f" || arg == "--force")
                options.force = true;
            else if (arg == "-s" || arg == "--stub")
                stub = Value(arg);
            else if (arg == "-o" || arg == "--output")
                output = Value(arg);
            else if (arg == "-t" || arg == "--time")
                options.fixedDosTime = Time(Value(arg));
            else if (arg == "--company")
                options.identity.company = FromUtf8(Value(arg));
            else if (arg == "--copyright")
                options.identity.copyright = FromUtf8(Value(arg));
            else if (arg == "--description")
                options.identity.description = FromUtf8(Value(arg));
            else if (arg == "--icon")
                options.identity.icon = WindowsPath(Value(arg));
            else if (arg == "--sign-pkcs12")
                options.signing.pkcs12 = WindowsPath(Value(arg));
            else if (arg == "--sign-cert")
                options.signing.certificate = WindowsPath(Value(arg));
            else if (arg == "--sign-key")
                options.signing.key = WindowsPath(Value(arg));
            else if (arg == "--sign-password-file")
                options.signing.passwordFile = WindowsPath(Value(arg));
            else if (arg == "--sign-password-env")
                options.signing.passwordVariable = Value(arg);
            else if (arg == "--sign-pkcs11-module")
                options.signing.pkcs11Module = WindowsPath(Value(arg));
            else if (arg == "--sign-pkcs11-engine")
                options.signing.pkcs11Engine = WindowsPath(Value(arg));
            else if (arg == "--sign-pkcs11-key")
                options.signing.pkcs11Key = Value(arg);
            else if (arg == "--sign-pkcs11-cert")
                options.signing.pkcs11Certificate = Value(arg);
            else if (arg == "--sign-description")
                options.signing.description = Value(arg);
            else if (arg == "--sign-url")
                options.signing.url = Value(arg);
            else if (arg == "--sign-timestamp")
                options.signing.timestampUrls.push_back(Value(arg));
            else if (arg.starts_with("-") || !input.empty())
                error_ = "unexpected argument \"" + arg + "\"";
            else
                input = arg;
            // Checked after every argument, so a missing value or a bad time stops parsing before
            // the next argument is read.
            if (!error_.empty())
                return TUsageError{error_};
        }
        // Checked only after all arguments, so -h without a stub still prints help.
        if (stub.empty() || input.empty())
            return TUsageError{"both --stub and a PACKAGE are required"};
        // Converted only now, when none of them is empty; the input may be a folder, a setup.ini
        // or a description, which PackSetup tells apart.
        options.input = WindowsPath(input);
        options.stub = WindowsPath(stub);
        options.output = WindowsPath(output);
        return options;
    }

private:
    // At the end of the list there is no value: error_ is set and an empty string returned, and
    // Parse reports the error before that string is used.
    std::string Value(const std::string& option) {
        if (next_ < args_.size())
            return args_[next_++];
        error_ = option + " needs a value";
        return {};
    }

    // Both parsing and encoding must succeed, and EncodeDosDateTime decides the range. An error
    // Value has already set, such as "--time needs a value", is kept in place of this message.
    std::optional<uint32_t> Time(const std::string& text) {
        std::optional<TCalendarTime> time = ParseCalendarTime(text);
        std::optional<uint32_t> stamp = time ? EncodeDosDateTime(*time) : std::nullopt;
        if (!stamp && error_.empty())
            error_ = "--time needs a time from 1980 to 2107 as YYYY-MM-DDTHH:MM:SS, not \"" + text + "\"";
        return stamp;
    }

    const std::vector<std::string>& args_;
    // Index of the next argument to read, shared by Parse and Value.
    size_t next_ = 0;
    // Empty while nothing is wrong; the first message set is the one reported, because Parse
    // returns at its next check.
    std::string error_;
};

}  // namespace

// Gives options with absolute Windows paths, a THelpRequest, or a TUsageError carrying one
// message.
std::variant<TPackOptions, THelpRequest, TUsageError> ParseCommandLine(const std::vector<std::string>& args) {
    return TParser(args).Parse();
}

}  // namespace orvik::pack
