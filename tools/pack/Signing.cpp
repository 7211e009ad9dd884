/*
 * Checks and carries out Authenticode signing by building osslsigncode command lines and running
 * them. SigningProblems gathers option conflicts and missing files up front, so SignSetup can
 * assume one complete key source. SignSetup signs once with the key, sending a password taken from
 * an environment variable through standard input. When servers are given, Timestamp then asks each
 * in turn to stamp that signature into the final file. Failures of osslsigncode surface as
 * EPackError.
 */
#include "pack/Signing.h"

#include "pack/PackError.h"
#include "pack/PartialFiles.h"
#include "pack/ShownPath.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Text.h"

#include <cstdlib>
#include <sstream>

namespace orvik::pack {

namespace {

// An empty variable counts as unset, so SigningProblems reports it and SignSetup sends no
// password.
const char* PasswordFromEnvironment(const std::string& variable) {
    const char* value = std::getenv(variable.c_str());
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void ExpectFile(const std::u16string& path, const char16_t* role, std::vector<std::u16string>& problems) {
    // An empty path is an option not given, so it is skipped.
    if (!path.empty() && !FileExists(path))
        problems.push_back(u"The " + std::u16string(role) + u" " + ShownPath(path) + u" does not exist");
}

// A PKCS#11 URI may carry the PIN itself ("pin-value="), which would put it
// on osslsigncode's command line.
void ExpectTokenUri(const std::string& uri, const char16_t* option, std::vector<std::u16string>& problems) {
    if (uri.empty())
        return;
    // Anything not starting with "pkcs11:" is rejected first; only a proper URI is then searched
    // for the PIN attributes.
    if (!uri.starts_with("pkcs11:"))
        problems.push_back(std::u16string(option) + u" needs a PKCS#11 URI (\"pkcs11:token=...;object=...\"), not \"" +
                           FromUtf8(uri) + u"\"");
    else if (uri.find("pin-value") != std::string::npos || uri.find("pin-source") != std::string::npos)
        problems.push_back(std::u16string(option) +
                           u" must not carry the PIN; give it with --sign-password-file or --sign-password-env");
}

void KeyProblems(const TSigningOptions& options, std::vector<std::u16string>& problems) {
    // Either token option alone already counts as a token key, so a module given without a key
    // still fills one source and is caught further down.
    const bool token = !options.pkcs11Module.empty() || !options.pkcs11Key.empty();
    // Counts the key sources; for example, --sign-pkcs12 together with --sign-key gives 2 and the
    // first message.
    const int sources = int(!options.pkcs12.empty()) + int(!options.key.empty()) + int(token);
    // The chain stops at the first problem it finds, so a user sees one key problem at a time.
    if (sources > 1)
        problems.push_back(u"Sign with one key: --sign-pkcs12, --sign-key or --sign-pkcs11-key");
    else if (sources == 0)
        problems.push_back(
            u"Signing needs --sign-pkcs12, --sign-cert together with --sign-key, or --sign-pkcs11-module with "
            u"--sign-pkcs11-key");
    else if (!options.key.empty() && options.certificate.empty())
        problems.push_back(u"--sign-key needs --sign-cert together with it");
    else if (token && (options.pkcs11Module.empty() || options.pkcs11Key.empty()))
        problems.push_back(u"A key in a token needs both --sign-pkcs11-module and --sign-pkcs11-key");
    else if (token && options.certificate.empty() == options.pkcs11Certificate.empty())
        problems.push_back(u"A key in a token needs its certificate: --sign-cert or --sign-pkcs11-cert, one of them");
    else if (!token && !options.pkcs11Certificate.empty())
        problems.push_back(u"--sign-pkcs11-cert goes with a key in a token (--sign-pkcs11-key)");
    else if (!options.pkcs12.empty() && !options.certificate.empty())
        problems.push_back(u"Sign with either --sign-pkcs12 or --sign-cert and --sign-key, not both");
    // Checked outside the chain, so this problem can appear alongside another one.
    if (!token && !options.pkcs11Engine.empty())
        problems.push_back(u"--sign-pkcs11-engine goes with a key in a token (--sign-pkcs11-key)");
}

// The password goes through the standard input, never the command line.
// Older releases (Debian 12 has 2.5) take no "-" for it, but read the
// device file that names the standard input wherever there is one.
std::string StandardInputName() { return FileExists(FromHostPath("/dev/stdin")) ? "/dev/stdin" : "-"; }

void AddKeyOptions(const TSigningOptions& options, std::vector<std::string>& command) {
    // A PKCS#12 file holds both the key and the certificate, so nothing else is added.
    if (!options.pkcs12.empty()) {
        command.insert(command.end(), {"-pkcs12", ToHostPath(options.pkcs12)});
        return;
    }
    if (!options.pkcs11Engine.empty())
        command.insert(command.end(), {"-pkcs11engine", ToHostPath(options.pkcs11Engine)});
    if (!options.pkcs11Module.empty())
        command.insert(command.end(), {"-pkcs11module", ToHostPath(options.pkcs11Module)});
    // A token key takes its certificate from the token URI when one is given, else from the
    // --sign-cert file; a key file always takes --sign-cert.
    if (!options.pkcs11Certificate.empty())
        command.insert(command.end(), {"-pkcs11cert", options.pkcs11Certificate});
    else
        command.insert(command.end(), {"-certs", ToHostPath(options.certificate)});
    // The token's URI goes in as given, while a key file's path is turned into a host path.
    command.insert(command.end(), {"-key", options.pkcs11Key.empty() ? ToHostPath(options.key) : options.pkcs11Key});
}

std::vector<std::string> SignCommand(const TSigningOptions& options, const std::u16string& unsignedFile,
                                     const std::u16string& signedFile) {
    std::vector<std::string> command = {"osslsigncode", "sign"};
    AddKeyOptions(options, command);
    // A password file is named to osslsigncode, while a variable's value is sent later on standard
    // input; SigningProblems allows only one of the two.
    if (!options.passwordFile.empty())
        command.insert(command.end(), {"-readpass", ToHostPath(options.passwordFile)});
    else if (!options.passwordVariable.empty())
        command.insert(command.end(), {"-readpass", StandardInputName()});
    if (!options.description.empty())
        command.insert(command.end(), {"-n", options.description});
    if (!options.url.empty())
        command.insert(command.end(), {"-i", options.url});
    // Signs with SHA-256; when time stamps follow, the output path is the intermediate file.
    command.insert(command.end(), {"-h", "sha256", "-in", ToHostPath(unsignedFile), "-out", ToHostPath(signedFile)});
    return command;
}

TProgramResult RunSigner(const std::vector<std::string>& command, const std::string& input = {}) {
    try {
        // Exceptions raised by RunProgram become a pack error that names osslsigncode as needed.
        return RunProgram(command, input);
    } catch (const Exception& e) {
        throw EPackError(u"Signing needs osslsigncode: " + e.Message());
    }
}

// osslsigncode's first line that says why, without its progress lines and
// OpenSSL's error stack.
std::u16string Reason(const std::string& output) {
    std::istringstream lines(output);
    // Skips blank lines, lines that only say "Failed", PE checksum and connection progress lines,
    // and OpenSSL error-stack lines, which contain ":error:".
    for (std::string line; std::getline(lines, line);) {
        const std::u16string text = Trim(FromUtf8(line));
        if (!text.empty() && text != u"Failed" && !text.starts_with(u"PE checksum") &&
            !text.starts_with(u"Connecting to") && text.find(u":error:") == std::u16string::npos)
            return text;
    }
    // When no line is left, the whole trimmed output serves as the reason.
    return Trim(FromUtf8(output));
}

// Each server in turn stamps the signed file, until one answers.
std::vector<std::u16string> Timestamp(const std::vector<std::string>& servers, const std::u16string& signedFile,
                                      const std::u16string& stampedFile) {
    std::vector<std::u16string> failures;
    for (const std::string& server : servers) {
        // Each try writes the stamped output straight to the final file.
        const TProgramResult run = RunSigner({"osslsigncode", "add", "-ts", server, "-h", "sha256", "-in",
                                              ToHostPath(signedFile), "-out", ToHostPath(stampedFile)});
        if (run.exitCode == 0) {
            // On success, each earlier failure becomes a warning; for example, "a did not answer:
            // x" turns into "The time-stamping server a did not answer: x; b stamped the
            // signature".
            for (std::u16string& failure : failures)
                failure = u"The time-stamping server " + failure + u"; " + FromUtf8(server) + u" stamped the signature";
            return failures;
        }
        // Removes what the failed try may have left, so the next server starts afresh.
        DeleteFileAt(stampedFile);
        failures.push_back(FromUtf8(server) + u" did not answer: " + Reason(run.output));
    }
    std::u16string message = u"Signing failed: no time-stamping server stamped the signature:";
    for (const std::u16string& failure : failures)
        message += u"\n  " + failure;
    // Every server failed, and the message lists each server's reason on its own line.
    throw EPackError(message);
}

}  // namespace

std::vector<std::u16string> SigningProblems(const TSigningOptions& options) {
    std::vector<std::u16string> problems;
    KeyProblems(options, problems);
    ExpectTokenUri(options.pkcs11Key, u"--sign-pkcs11-key", problems);
    ExpectTokenUri(options.pkcs11Certificate, u"--sign-pkcs11-cert", problems);
    if (!options.passwordFile.empty() && !options.passwordVariable.empty())
        problems.push_back(u"Give the password either in a file or in an environment variable, not both");
    if (!options.passwordVariable.empty() && PasswordFromEnvironment(options.passwordVariable) == nullptr)
        problems.push_back(u"The environment variable " + FromUtf8(options.passwordVariable) +
                           u" that should hold the password is not set");
    ExpectFile(options.pkcs12, u"PKCS#12 file", problems);
    ExpectFile(options.certificate, u"certificate", problems);
    ExpectFile(options.key, u"private key", problems);
    ExpectFile(options.pkcs11Module, u"PKCS#11 module", problems);
    ExpectFile(options.pkcs11Engine, u"PKCS#11 engine", problems);
    ExpectFile(options.passwordFile, u"password file", problems);
    return problems;
}

std::vector<std::u16string> SignSetup(const TSigningOptions& options, const std::u16string& unsignedFile,
                                      const std::u16string& signedFile) {
    // Stays empty when no password variable is named.
    std::string password;
    if (!options.passwordVariable.empty()) {
        const char* value = PasswordFromEnvironment(options.passwordVariable);
        password = value != nullptr ? value : "";
    }
    // The key signs once; the servers then stamp that signature in turn.
    TPartialFiles partials;
    // With servers, the key's signature goes to signedFile plus ".unstamped", held in partials;
    // without servers it goes straight to signedFile.
    const std::u16string keySigned =
        options.timestampUrls.empty() ? signedFile : partials.Add(signedFile + u".unstamped");
    const TProgramResult run = RunSigner(SignCommand(options, unsignedFile, keySigned), password);
    // A signing failure shows osslsigncode's full trimmed output, not only the line Reason would
    // pick.
    if (run.exitCode != 0)
        throw EPackError(u"Signing failed (osslsigncode exit status " + IntToStr(run.exitCode) + u"):\n" +
                         Trim(FromUtf8(run.output)));
    if (options.timestampUrls.empty())
        return {};
    return Timestamp(options.timestampUrls, keySigned, signedFile);
}

}  // namespace orvik::pack
