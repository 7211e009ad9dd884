#include "pack/Signing.h"

#include "pack/PackError.h"
#include "pack/ShownPath.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Text.h"

#include <cstdlib>

namespace orvik::pack {

namespace {

const char* PasswordFromEnvironment(const std::string& variable) {
    const char* value = std::getenv(variable.c_str());
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void ExpectFile(const std::u16string& path, const char16_t* role, std::vector<std::u16string>& problems) {
    if (!path.empty() && !FileExists(path))
        problems.push_back(u"The " + std::u16string(role) + u" " + ShownPath(path) + u" does not exist");
}

// The password goes through the standard input, never the command line.
// Older releases (Debian 12 has 2.5) take no "-" for it, but read the
// device file that names the standard input wherever there is one.
std::string StandardInputName() { return FileExists(FromHostPath("/dev/stdin")) ? "/dev/stdin" : "-"; }

std::vector<std::string> SignCommand(const TSigningOptions& options, const std::u16string& unsignedFile,
                                     const std::u16string& signedFile) {
    std::vector<std::string> command = {"osslsigncode", "sign"};
    if (!options.pkcs12.empty())
        command.insert(command.end(), {"-pkcs12", ToHostPath(options.pkcs12)});
    else
        command.insert(command.end(), {"-certs", ToHostPath(options.certificate), "-key", ToHostPath(options.key)});
    if (!options.passwordFile.empty())
        command.insert(command.end(), {"-readpass", ToHostPath(options.passwordFile)});
    else if (!options.passwordVariable.empty())
        command.insert(command.end(), {"-readpass", StandardInputName()});
    if (!options.timestampUrl.empty())
        command.insert(command.end(), {"-ts", options.timestampUrl});
    command.insert(command.end(), {"-h", "sha256", "-in", ToHostPath(unsignedFile), "-out", ToHostPath(signedFile)});
    return command;
}

}  // namespace

std::vector<std::u16string> SigningProblems(const TSigningOptions& options) {
    std::vector<std::u16string> problems;
    if (!options.pkcs12.empty() && (!options.certificate.empty() || !options.key.empty()))
        problems.push_back(u"Sign with either --sign-pkcs12 or --sign-cert and --sign-key, not both");
    else if (options.pkcs12.empty() && (options.certificate.empty() || options.key.empty()))
        problems.push_back(u"Signing needs --sign-pkcs12, or --sign-cert together with --sign-key");
    if (!options.passwordFile.empty() && !options.passwordVariable.empty())
        problems.push_back(u"Give the password either in a file or in an environment variable, not both");
    if (!options.passwordVariable.empty() && PasswordFromEnvironment(options.passwordVariable) == nullptr)
        problems.push_back(u"The environment variable " + FromUtf8(options.passwordVariable) +
                           u" that should hold the password is not set");
    ExpectFile(options.pkcs12, u"PKCS#12 file", problems);
    ExpectFile(options.certificate, u"certificate", problems);
    ExpectFile(options.key, u"private key", problems);
    ExpectFile(options.passwordFile, u"password file", problems);
    return problems;
}

void SignSetup(const TSigningOptions& options, const std::u16string& unsignedFile, const std::u16string& signedFile) {
    std::string password;
    if (!options.passwordVariable.empty()) {
        const char* value = PasswordFromEnvironment(options.passwordVariable);
        password = value != nullptr ? value : "";
    }
    TProgramResult run;
    try {
        run = RunProgram(SignCommand(options, unsignedFile, signedFile), password);
    } catch (const Exception& e) {
        throw EPackError(u"Signing needs osslsigncode: " + e.Message());
    }
    if (run.exitCode != 0)
        throw EPackError(u"Signing failed (osslsigncode exit status " + IntToStr(run.exitCode) + u"):\n" +
                         Trim(FromUtf8(run.output)));
}

}  // namespace orvik::pack
