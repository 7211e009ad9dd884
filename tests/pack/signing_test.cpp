// orvik-pack's signing step: a package signed with a certificate made here,
// checked by osslsigncode and by every ZIP reader; a signing that fails
// leaves nothing behind.
#include "pack/PackError.h"
#include "pack/PackMain.h"
#include "pack/PackRun.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "tests/support/pe_image.h"
#include "tests/support/scratch_folder.h"
#include "unzip/UnzipCommands.h"
#include "zip/AbZipArchive.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace orvik::pack {
namespace {

using test::TScratchFolder;

// The same fixed time as the other pack tests, handed over as the fifth field in Options.
constexpr uint32_t kFixedTime = 0x58210000;  // 2024-01-01 00:00:00
// Protects the generated key and PKCS#12 file; the packer gets it only from the variable or from
// password.txt.
constexpr const char* kPassword = "orvik test password";
// SetUp sets this variable and TearDown removes it, so its value does not reach later tests.
constexpr const char* kPasswordVariable = "ORVIK_TEST_SIGNING_PASSWORD";

// The library example folder, three levels above this file, in backslash form.
std::u16string LibraryExample() {
    const std::filesystem::path here(__FILE__);
    return FromHostPath(here.parent_path().parent_path().parent_path().string()) + u"\\examples\\library";
}

// Reads the whole file into a string sized to the file.
std::string ReadAll(const std::u16string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyNone);
    std::string bytes(size_t(file.Size()), '\0');
    file.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

// A zero exit from command -v means the tool is on the search path.
bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TProgramResult Execute(const std::vector<std::string>& command) { return RunProgram(command); }

// An empty value removes the variable.
void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    // _putenv_s with an empty value removes the variable, matching unsetenv below.
    _putenv_s(name, value);
#else
    if (*value == '\0')
        unsetenv(name);
    else
        setenv(name, value, 1);
#endif
}

// The files of the folder other than the listed ones.
std::vector<std::string> OtherFiles(const TScratchFolder& dir, std::vector<std::string> expected) {
    // Compared with an empty list, this shows a pack left no temporary or partial file; only the
    // folder's top level is listed.
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(ToHostPath(dir.Path()))) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            others.push_back(name);
    }
    return others;
}

// Each case packs the library example into Setup.exe over a minimal stub, with the password
// variable set for the test's run.
class Signing : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write(u"OrvikSetup.exe", test::MinimalPeImage());
        SetEnvironment(kPasswordVariable, kPassword);
    }
    void TearDown() override { SetEnvironment(kPasswordVariable, ""); }

    TPackOptions Options(TSigningOptions signing) const {
        // The sixth field carries the signing options; the others match the other pack tests.
        return {LibraryExample(), dir / u"OrvikSetup.exe", dir / u"Setup.exe", false, kFixedTime, signing};
    }

    std::string Host(const std::u16string& name) const { return ToHostPath(dir / name); }

    TScratchFolder dir;
};

// The certificate and its key are made for each run: no key is ever kept.
class SignedPackages : public Signing {
protected:
    // Makes a fresh self-signed certificate, its encrypted key and a PKCS#12 bundle under the one
    // password, then a password file for the command-line case.
    void SetUp() override {
        Signing::SetUp();
        // Linux tools: under Wine the Windows build finds none of them.
        if (!Installed("osslsigncode") || !Installed("openssl") || !Installed("unzip"))
            GTEST_SKIP() << "osslsigncode, openssl and unzip are needed (Debian packages of the same names)";
        // openssl takes the password in the form pass:<password>.
        const std::string pass = std::string("pass:") + kPassword;
        // Valid for two days and self-signed, so the verification below names this same
        // certificate as its CA.
        ASSERT_EQ(Execute({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-days", "2", "-subj", "/CN=Orvik Test",
                           "-keyout", Host(u"key.pem"), "-out", Host(u"cert.pem"), "-passout", pass})
                      .exitCode,
                  0);
        ASSERT_EQ(Execute({"openssl", "pkcs12", "-export", "-in", Host(u"cert.pem"), "-inkey", Host(u"key.pem"),
                           "-passin", pass, "-passout", pass, "-out", Host(u"cert.p12")})
                      .exitCode,
                  0);
        // Written with a trailing newline, which the command-line signing below must accept.
        dir.Write(u"password.txt", std::string(kPassword) + "\n");
    }

    // Every reader accepts the signed file: the signature, the archive
    // found behind the stub, and each entry's data.
    void ExpectAcceptedEverywhere() {
        // osslsigncode trusts the self-signed certificate through -CAfile.
        const std::string setup = Host(u"Setup.exe");
        TProgramResult verify = Execute({"osslsigncode", "verify", "-CAfile", Host(u"cert.pem"), "-in", setup});
        EXPECT_EQ(verify.exitCode, 0) << verify.output;

        TProgramResult unzip = Execute({"unzip", "-t", setup});
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
        // Only the first 7-Zip found runs; when neither is installed this check is left out.
        for (const char* sevenZip : {"7zz", "7z"}) {
            if (Installed(sevenZip)) {
                TProgramResult test = Execute({sevenZip, "t", setup});
                EXPECT_EQ(test.exitCode, 0) << test.output;
                break;
            }
        }

        std::ostringstream out, err;
        // The project's own unzip command must also test the archive without error.
        EXPECT_EQ(unzip::RunUnzip({u"-t", FromUtf8(setup)}, out, err), 0) << out.str() << err.str();

        TAbZipArchive archive(dir / u"Setup.exe", fmOpenRead | fmShareDenyNone);
        archive.Load();
        // The library example gives four entries; the last is extracted and compared with its
        // source file.
        ASSERT_EQ(archive.ItemCount(), 4);
        ExtractEntryToFile(archive, archive.ZipItemAt(3), dir / u"FILE_3.out");
        EXPECT_EQ(ReadAll(dir / u"FILE_3.out"), ReadAll(LibraryExample() + u"\\FILE_3.PKG"));
    }
};

TEST_F(SignedPackages, APkcs12FileWithThePasswordInAVariableSignsTheWholePackage) {
    const TPackResult result = PackSetup(Options({.pkcs12 = dir / u"cert.p12", .passwordVariable = kPasswordVariable}));
    // The reported total equals the file on disk, so the signature is counted in the size.
    EXPECT_EQ(result.totalSize, int64_t(ReadAll(dir / u"Setup.exe").size()));
    ExpectAcceptedEverywhere();
    // Only the fixture's files, the key material and the extracted entry remain: signing left no
    // temporary file.
    EXPECT_EQ(OtherFiles(dir, {"OrvikSetup.exe", "Setup.exe", "cert.p12", "cert.pem", "key.pem", "password.txt",
                               "FILE_3.out"}),
              std::vector<std::string>{});
}

TEST_F(SignedPackages, ACertificateAndKeyWithThePasswordInAFileSignFromTheCommandLine) {
    std::ostringstream out, err;
    // A PEM certificate and key with the password in a file, all given through the program's own
    // options.
    const int status = PackMain(
        {"--stub", Host(u"OrvikSetup.exe"), "-o", Host(u"Setup.exe"), "--sign-cert", Host(u"cert.pem"), "--sign-key",
         Host(u"key.pem"), "--sign-password-file", Host(u"password.txt"), ToHostPath(LibraryExample())},
        out, err);
    ASSERT_EQ(status, 0) << err.str();
    ExpectAcceptedEverywhere();
}

// A wrong password, or a time-stamping server that does not answer (a
// closed port on this machine): nothing is written, no temporary file is
// left, and an output that --force would have replaced stays as it was.
TEST_F(SignedPackages, AFailedSigningLeavesNoOutput) {
    // A wrong password, and two localhost ports expected to refuse; the second case has the right
    // password, so only the servers can make it fail.
    struct Case {
        const char* name;
        const char* password;
        std::vector<std::string> timestampUrls;
    } cases[] = {
        {"wrong password", "not the password", {}},
        {"no time-stamping server answers", kPassword, {"http://127.0.0.1:9/", "http://127.0.0.1:7/"}},
    };
    // An existing output with force set: a failed signing must leave it untouched.
    dir.Write(u"Previous.exe", "the previous package");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable changes per case; TearDown removes it afterwards.
        SetEnvironment(kPasswordVariable, c.password);
        TPackOptions options = Options(
            {.pkcs12 = dir / u"cert.p12", .passwordVariable = kPasswordVariable, .timestampUrls = c.timestampUrls});
        options.output = dir / u"Previous.exe";
        options.force = true;
        try {
            PackSetup(options);
            ADD_FAILURE() << "signing succeeded";
        } catch (const EPackError& e) {
            EXPECT_NE(e.Message().find(u"Signing failed"), std::u16string::npos) << ToUtf8(e.Message());
            // Each server that did not answer is named on its own indented line of the message.
            for (const std::string& server : c.timestampUrls)
                EXPECT_NE(e.Message().find(u"\n  " + FromUtf8(server) + u" did not answer"), std::u16string::npos)
                    << ToUtf8(e.Message());
        }
        // force did not replace the previous package.
        EXPECT_EQ(ReadAll(dir / u"Previous.exe"), "the previous package");
        // No temporary file remains either.
        EXPECT_EQ(
            OtherFiles(dir, {"OrvikSetup.exe", "Previous.exe", "cert.p12", "cert.pem", "key.pem", "password.txt"}),
            std::vector<std::string>{});
    }
}

#ifndef _WIN32
// A server that does not answer gives way to the next, and the user is told.
TEST_F(SignedPackages, TimeStampingServersAreTriedInTurn) {
    // A second self-signed certificate, marked critical for time-stamping, for the local
    // time-stamping server; its key is unencrypted (-nodes).
    ASSERT_EQ(Execute({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=Orvik Test TSA", "-addext", "extendedKeyUsage=critical,timeStamping", "-keyout",
                       Host(u"tsa.key"), "-out", Host(u"tsa.pem")})
                  .exitCode,
              0);
    // The configuration and serial file that openssl's ts command reads from this folder.
    dir.Write(u"ts.cnf",
              "[tsa]\ndefault_tsa = tsa_config\n[tsa_config]\nserial = ./serial\nsigner_digest = sha256\n"
              "default_policy = 1.2.3.4.1\ndigests = sha256, sha384, sha512, sha1\ness_cert_id_alg = sha256\n");
    dir.Write(u"serial", "01\n");
    // The local server runs in the background with the folder as its argument; its process id goes
    // to tsa.pid, and the port it listens on appears in the file port.
    const std::string server =
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "support" / "local_tsa.py").string();
    ASSERT_EQ(
        std::system(("python3 '" + server + "' '" + ToHostPath(dir.Path()) + "' & echo $! > '" + Host(u"tsa.pid") + "'")
                        .c_str()),
        0);
    // Its destructor kills the server whenever the test ends, including after a failed ASSERT.
    struct TServerStop {
        std::string pidFile;
        ~TServerStop() { std::system(("kill $(cat '" + pidFile + "') 2>/dev/null").c_str()); }
    } stop{Host(u"tsa.pid")};
    // Polls for the port file for up to ten seconds, 100 checks 0.1 s apart.
    for (int wait = 0; wait < 100 && !FileExists(dir / u"port"); ++wait)
        std::system("sleep 0.1");
    ASSERT_TRUE(FileExists(dir / u"port")) << "the local time-stamping server did not start";
    const std::string port = dir.Read(u"port");

    // The first URL refuses, so the packer must go on to this one.
    const std::string answering = "http://127.0.0.1:" + port + "/";
    const TPackResult result = PackSetup(Options({.pkcs12 = dir / u"cert.p12",
                                                  .passwordVariable = kPasswordVariable,
                                                  .timestampUrls = {"http://127.0.0.1:9/", answering}}));
    // The stub's own warning (the test stub has no resources) aside.
    ASSERT_EQ(result.warnings.size(), 2u);
    // The second warning names the refusing server with its error, then ends with the server that
    // stamped.
    const std::u16string& warning = result.warnings[1];
    EXPECT_NE(warning.find(u"The time-stamping server http://127.0.0.1:9/ did not answer: "), std::u16string::npos)
        << ToUtf8(warning);
    EXPECT_TRUE(warning.ends_with(u"; " + FromUtf8(answering) + u" stamped the signature")) << ToUtf8(warning);
    // -TSA-CAfile lets osslsigncode check the stamp against the local server's certificate.
    TProgramResult verify = Execute({"osslsigncode", "verify", "-CAfile", Host(u"cert.pem"), "-TSA-CAfile",
                                     Host(u"tsa.pem"), "-in", Host(u"Setup.exe")});
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    EXPECT_NE(verify.output.find("Timestamp Server Signature verification: ok"), std::string::npos) << verify.output;
}
#endif

// A key that never leaves its token: a throw-away SoftHSM2 token made for
// the run holds the key (and, for one case, the certificate); the PIN comes
// from a variable or a file.
class TokenSigning : public Signing {
protected:
    // The user PIN set when the token is made; pin.txt holds the same value for the file case.
    static constexpr const char* kPin = "4711";
    static constexpr const char* kPinVariable = "ORVIK_TEST_TOKEN_PIN";

    void SetUp() override {
        Signing::SetUp();
        for (const char* tool : {"osslsigncode", "openssl", "softhsm2-util", "pkcs11-tool"})
            if (!Installed(tool))
                GTEST_SKIP() << tool << " is needed (Debian packages osslsigncode, openssl, softhsm2, opensc)";
        // Takes the last of the known module paths that exists; an empty module means SoftHSM2 is
        // missing.
        for (const char* candidate :
             {"/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"})
            if (std::filesystem::exists(candidate))
                module = candidate;
        if (module.empty() || Execute({"openssl", "engine", "pkcs11", "-t"}).exitCode != 0)
            GTEST_SKIP() << "SoftHSM2's module and OpenSSL's pkcs11 engine are needed (Debian packages softhsm2, "
                            "libengine-pkcs11-openssl)";
        // The token store lives in the scratch folder and SOFTHSM2_CONF points SoftHSM2 at it, so
        // every run gets its own token.
        std::filesystem::create_directory(dir.Host(u"tokens"));
        dir.Write(u"softhsm2.conf", "directories.tokendir = " + Host(u"tokens") + "\nobjectstore.backend = file\n");
        SetEnvironment("SOFTHSM2_CONF", Host(u"softhsm2.conf").c_str());
        SetEnvironment(kPinVariable, kPin);
        dir.Write(u"pin.txt", std::string(kPin) + "\n");
        // Initialises a token in a free slot under the label the key URIs name.
        Run({"softhsm2-util", "--init-token", "--free", "--label", "orvik-test", "--pin", kPin, "--so-pin", "0000"});
        Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Orvik Token Test",
             "-keyout", Host(u"key.pem"), "-out", Host(u"cert.pem")});
        Run({"openssl", "x509", "-in", Host(u"cert.pem"), "-outform", "DER", "-out", Host(u"cert.der")});
        // Key and certificate share id 01, under the labels signing and signing-cert that the URIs
        // use as object names.
        Run({"softhsm2-util", "--import", Host(u"key.pem"), "--token", "orvik-test", "--label", "signing", "--id", "01",
             "--pin", kPin});
        Run({"pkcs11-tool", "--module", module, "--token-label", "orvik-test", "--login", "--pin", kPin,
             "--write-object", Host(u"cert.der"), "--type", "cert", "--id", "01", "--label", "signing-cert"});
        // Only the token holds the key now.
        std::filesystem::remove(dir.Host(u"key.pem"));
    }
    // Removes both token variables before the base fixture removes the password one.
    void TearDown() override {
        SetEnvironment("SOFTHSM2_CONF", "");
        SetEnvironment(kPinVariable, "");
        Signing::TearDown();
    }

    // Fails the setup step with the tool's name and output when the command does not exit with
    // zero.
    void Run(const std::vector<std::string>& command) {
        TProgramResult run = Execute(command);
        ASSERT_EQ(run.exitCode, 0) << command[0] << ": " << run.output;
    }

    // The certificate from a file and the key from the token, found by token label, object label
    // and type.
    TSigningOptions TokenOptions() const {
        return {.certificate = dir / u"cert.pem",
                .pkcs11Module = FromHostPath(module),
                .pkcs11Key = "pkcs11:token=orvik-test;object=signing;type=private"};
    }

    std::string module;
};

TEST_F(TokenSigning, AKeyInATokenSignsWithThePinFromAVariableOrAFile) {
    TSigningOptions withVariable = TokenOptions();
    withVariable.passwordVariable = kPinVariable;
    TSigningOptions withFile = TokenOptions();
    // Clearing the file certificate makes the token's certificate the one used.
    withFile.certificate.clear();
    withFile.pkcs11Certificate = "pkcs11:token=orvik-test;object=signing-cert;type=cert";
    withFile.passwordFile = dir / u"pin.txt";
    withFile.description = "Example Graphics Library";
    withFile.url = "https://example.com/graphics";
    // Both runs write Setup.exe, so force lets the second replace the first.
    for (const TSigningOptions& signing : {withVariable, withFile}) {
        // Only the file case has a password file, which names the case in the trace.
        SCOPED_TRACE(signing.passwordFile.empty() ? "PIN in a variable" : "PIN in a file, certificate in the token");
        TPackOptions options = Options(signing);
        options.force = true;
        PackSetup(options);
        TProgramResult verify =
            Execute({"osslsigncode", "verify", "-CAfile", Host(u"cert.pem"), "-in", Host(u"Setup.exe")});
        EXPECT_EQ(verify.exitCode, 0) << verify.output;
        EXPECT_NE(verify.output.find("Signature verification: ok"), std::string::npos) << verify.output;
        // Description and URL are set only in the file case, and verify prints them back.
        if (!signing.description.empty()) {
            EXPECT_NE(verify.output.find("Text description: Example Graphics Library"), std::string::npos)
                << verify.output;
            EXPECT_NE(verify.output.find("URL description: https://example.com/graphics"), std::string::npos)
                << verify.output;
        }
        // The signed file must still read as a ZIP archive.
        TProgramResult unzip = Execute({"unzip", "-t", Host(u"Setup.exe")});
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
    }
}

TEST_F(TokenSigning, AWrongPinWritesNothing) {
    // A wrong PIN: PackSetup must throw and leave no Setup.exe.
    SetEnvironment(kPinVariable, "9999");
    TSigningOptions signing = TokenOptions();
    signing.passwordVariable = kPinVariable;
    try {
        PackSetup(Options(signing));
        ADD_FAILURE() << "signed with a wrong PIN";
    } catch (const EPackError& e) {
        EXPECT_NE(e.Message().find(u"Signing failed"), std::u16string::npos) << ToUtf8(e.Message());
    }
    EXPECT_FALSE(FileExists(dir / u"Setup.exe"));
}

// Options that cannot sign are found before anything is written (no signer
// is needed for these).
TEST_F(Signing, OptionsThatCannotSignAreReportedAndNothingIsWritten) {
    // These files exist, so the cases that name them get past the existence checks to the rule
    // they break.
    dir.Write(u"cert.p12", "p12");
    dir.Write(u"cert.pem", "pem");
    // The variable is unset, so the case that names it fails on its absence and the message names
    // it.
    SetEnvironment(kPasswordVariable, "");
    // Each case breaks one rule: a PKCS#12 file and a certificate together, a certificate without
    // key, a time-stamp URL with no key, a key without certificate, a file key and a token key, a
    // token key without module, a token key without certificate, a missing module, a key that is
    // no pkcs11: URI, a URI carrying the PIN, a token certificate with a file key, a missing
    // PKCS#12 file, an unset variable, and a password from both a file and a variable.
    struct Case {
        TSigningOptions signing;
        const char16_t* problem;
    } cases[] = {
        {{.pkcs12 = dir / u"cert.p12", .certificate = dir / u"cert.pem"}, u"either --sign-pkcs12 or --sign-cert"},
        {{.certificate = dir / u"cert.pem"}, u"--sign-cert together with --sign-key"},
        {{.timestampUrls = {"http://127.0.0.1:9/"}}, u"Signing needs --sign-pkcs12"},
        {{.key = dir / u"cert.pem"}, u"--sign-key needs --sign-cert"},
        {{.pkcs12 = dir / u"cert.p12", .pkcs11Key = "pkcs11:object=k"}, u"Sign with one key"},
        {{.pkcs11Key = "pkcs11:object=k"}, u"needs both --sign-pkcs11-module and --sign-pkcs11-key"},
        {{.pkcs11Module = dir / u"cert.pem", .pkcs11Key = "pkcs11:object=k"}, u"--sign-cert or --sign-pkcs11-cert"},
        {{.certificate = dir / u"cert.pem", .pkcs11Module = dir / u"missing.so", .pkcs11Key = "pkcs11:object=k"},
         u"The PKCS#11 module"},
        {{.certificate = dir / u"cert.pem", .pkcs11Module = dir / u"cert.pem", .pkcs11Key = "object=k"},
         u"--sign-pkcs11-key needs a PKCS#11 URI"},
        {{.certificate = dir / u"cert.pem",
          .pkcs11Module = dir / u"cert.pem",
          .pkcs11Key = "pkcs11:object=k?pin-value=1234"},
         u"--sign-pkcs11-key must not carry the PIN"},
        {{.pkcs12 = dir / u"cert.p12", .pkcs11Certificate = "pkcs11:object=c"},
         u"--sign-pkcs11-cert goes with a key in a token"},
        {{.pkcs12 = dir / u"missing.p12"}, u"PKCS#12 file"},
        {{.pkcs12 = dir / u"cert.p12", .passwordVariable = kPasswordVariable}, u"ORVIK_TEST_SIGNING_PASSWORD"},
        {{.pkcs12 = dir / u"cert.p12", .passwordFile = dir / u"cert.pem", .passwordVariable = "HOME"},
         u"either in a file or in an environment variable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.problem));
        try {
            PackSetup(Options(c.signing));
            ADD_FAILURE() << "packed";
        } catch (const EPackError& e) {
            EXPECT_NE(e.Message().find(c.problem), std::u16string::npos) << ToUtf8(e.Message());
        }
        // After each case only the prepared files exist: nothing was written.
        EXPECT_EQ(OtherFiles(dir, {"OrvikSetup.exe", "cert.p12", "cert.pem"}), std::vector<std::string>{});
    }
}

TEST_F(Signing, TheCommandLineTakesNoPasswordItself) {
    std::ostringstream out, err;
    // A password given on the command line is rejected as an unknown argument with exit 2.
    EXPECT_EQ(PackMain({"--stub", "x.exe", "--sign-password", "secret", "pkg"}, out, err), 2);
    EXPECT_NE(err.str().find("unexpected argument \"--sign-password\""), std::string::npos) << err.str();
    std::ostringstream help;
    // Help must list every signing option.
    EXPECT_EQ(PackMain({"--help"}, help, err), 0);
    for (const char* option :
         {"--sign-pkcs12", "--sign-cert", "--sign-key", "--sign-pkcs11-module", "--sign-pkcs11-key",
          "--sign-pkcs11-cert", "--sign-pkcs11-engine", "--sign-password-file", "--sign-password-env",
          "--sign-description", "--sign-url", "--sign-timestamp"})
        EXPECT_NE(help.str().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace orvik::pack
