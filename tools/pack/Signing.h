// Authenticode signing of the written Setup.exe with osslsigncode. It runs
// last, after the archive is appended: the signature then covers the whole
// package, and the archive reader, which searches backwards for its end
// record, steps over the signature behind it.
#pragma once

#include <string>
#include <vector>

namespace orvik::pack {

struct TSigningOptions {
    // The key: a PKCS#12 file, a private key file with its certificate (PEM
    // or DER), or a key held in a PKCS#11 token (a smart card, an HSM).
    std::u16string pkcs12 = {};
    std::u16string certificate = {};  // also the token key's certificate, unless the token holds it
    std::u16string key = {};
    std::u16string pkcs11Module = {};    // the token's PKCS#11 library
    std::u16string pkcs11Engine = {};    // OpenSSL's pkcs11 engine, when not found by name
    std::string pkcs11Key = {};          // "pkcs11:..." URI of the key
    std::string pkcs11Certificate = {};  // "pkcs11:..." URI of the certificate in the token
    // The key's password or the token's PIN, from a file or from an
    // environment variable; never from the command line, where other users'
    // process lists show it.
    std::u16string passwordFile = {};
    std::string passwordVariable = {};
    std::string description = {};  // the signed program's name, shown by Windows' consent dialog
    std::string url = {};          // a web page about it
    // RFC 3161 time-stamping servers, tried in turn until one answers.
    std::vector<std::string> timestampUrls = {};

    // Any signing option asks for signing; SigningProblems then says what
    // else it needs.
    bool Requested() const {
        return !pkcs12.empty() || !certificate.empty() || !key.empty() || !pkcs11Module.empty() ||
               !pkcs11Engine.empty() || !pkcs11Key.empty() || !pkcs11Certificate.empty() || !passwordFile.empty() ||
               !passwordVariable.empty() || !description.empty() || !url.empty() || !timestampUrls.empty();
    }
};

// What keeps the options from signing, one line each; empty when nothing.
std::vector<std::u16string> SigningProblems(const TSigningOptions& options);

// Writes `signedFile` as `unsignedFile` with its signature, time-stamped by
// the first server that answers. Returns a warning for each server that
// failed before one answered. Raises EPackError with osslsigncode's own
// message when signing fails, or when no server answers.
std::vector<std::u16string> SignSetup(const TSigningOptions& options, const std::u16string& unsignedFile,
                                      const std::u16string& signedFile);

}  // namespace orvik::pack
