// Authenticode signing of the written Setup.exe with osslsigncode. It runs
// last, after the archive is appended: the signature then covers the whole
// package, and the archive reader, which searches backwards for its end
// record, steps over the signature behind it.
#pragma once

#include <string>
#include <vector>

namespace orvik::pack {

struct TSigningOptions {
    // Either a PKCS#12 file, or a certificate with its private key (PEM or DER).
    std::u16string pkcs12 = {};
    std::u16string certificate = {};
    std::u16string key = {};
    // The password of the key, from a file or from an environment variable;
    // never from the command line, where other users' process lists show it.
    std::u16string passwordFile = {};
    std::string passwordVariable = {};
    std::string timestampUrl = {};  // an RFC 3161 time-stamping server

    // Any signing option asks for signing; SigningProblems then says what
    // else it needs.
    bool Requested() const {
        return !pkcs12.empty() || !certificate.empty() || !key.empty() || !passwordFile.empty() ||
               !passwordVariable.empty() || !timestampUrl.empty();
    }
};

// What keeps the options from signing, one line each; empty when nothing.
std::vector<std::u16string> SigningProblems(const TSigningOptions& options);

// Writes `signedFile` as `unsignedFile` with its signature. Raises EPackError
// with osslsigncode's own message when signing fails.
void SignSetup(const TSigningOptions& options, const std::u16string& unsignedFile, const std::u16string& signedFile);

}  // namespace orvik::pack
