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

constexpr uint32_t kFixedTime = 0x58210000;  // 2024-01-01 00:00:00
constexpr const char* kPassword = "orvik test password";
constexpr const char* kPasswordVariable = "ORVIK_TEST_SIGNING_PASSWORD";

std::u16string LibraryExample() {
    const std::filesystem::path here(__FILE__);
    return FromHostPath(here.parent_path().parent_path().parent_path().string()) + u"\\examples\\library";
}

std::string ReadAll(const std::u16string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyNone);
    std::string bytes(size_t(file.Size()), '\0');
    file.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TProgramResult Execute(const std::vector<std::string>& command) { return RunProgram(command); }

// An empty value removes the variable.
void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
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
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(ToHostPath(dir.Path()))) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            others.push_back(name);
    }
    return others;
}

class Signing : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write(u"OrvikSetup.exe", test::MinimalPeImage());
        SetEnvironment(kPasswordVariable, kPassword);
    }
    void TearDown() override { SetEnvironment(kPasswordVariable, ""); }

    TPackOptions Options(TSigningOptions signing) const {
        return {LibraryExample(), dir / u"OrvikSetup.exe", dir / u"Setup.exe", false, kFixedTime, signing};
    }

    std::string Host(const std::u16string& name) const { return ToHostPath(dir / name); }

    TScratchFolder dir;
};

// The certificate and its key are made for each run: no key is ever kept.
class SignedPackages : public Signing {
protected:
    void SetUp() override {
        Signing::SetUp();
        // Linux tools: under Wine the Windows build finds none of them.
        if (!Installed("osslsigncode") || !Installed("openssl") || !Installed("unzip"))
            GTEST_SKIP() << "osslsigncode, openssl and unzip are needed (Debian packages of the same names)";
        const std::string pass = std::string("pass:") + kPassword;
        ASSERT_EQ(Execute({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-days", "2", "-subj", "/CN=Orvik Test",
                           "-keyout", Host(u"key.pem"), "-out", Host(u"cert.pem"), "-passout", pass})
                      .exitCode,
                  0);
        ASSERT_EQ(Execute({"openssl", "pkcs12", "-export", "-in", Host(u"cert.pem"), "-inkey", Host(u"key.pem"),
                           "-passin", pass, "-passout", pass, "-out", Host(u"cert.p12")})
                      .exitCode,
                  0);
        dir.Write(u"password.txt", std::string(kPassword) + "\n");
    }

    // Every reader accepts the signed file: the signature, the archive
    // found behind the stub, and each entry's data.
    void ExpectAcceptedEverywhere() {
        const std::string setup = Host(u"Setup.exe");
        TProgramResult verify = Execute({"osslsigncode", "verify", "-CAfile", Host(u"cert.pem"), "-in", setup});
        EXPECT_EQ(verify.exitCode, 0) << verify.output;

        TProgramResult unzip = Execute({"unzip", "-t", setup});
        EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
        for (const char* sevenZip : {"7zz", "7z"}) {
            if (Installed(sevenZip)) {
                TProgramResult test = Execute({sevenZip, "t", setup});
                EXPECT_EQ(test.exitCode, 0) << test.output;
                break;
            }
        }

        std::ostringstream out, err;
        EXPECT_EQ(unzip::RunUnzip({u"-t", FromUtf8(setup)}, out, err), 0) << out.str() << err.str();

        TAbZipArchive archive(dir / u"Setup.exe", fmOpenRead | fmShareDenyNone);
        archive.Load();
        ASSERT_EQ(archive.ItemCount(), 4);
        ExtractEntryToFile(archive, archive.ZipItemAt(3), dir / u"FILE_3.out");
        EXPECT_EQ(ReadAll(dir / u"FILE_3.out"), ReadAll(LibraryExample() + u"\\FILE_3.PKG"));
    }
};

TEST_F(SignedPackages, APkcs12FileWithThePasswordInAVariableSignsTheWholePackage) {
    const TPackResult result = PackSetup(Options({.pkcs12 = dir / u"cert.p12", .passwordVariable = kPasswordVariable}));
    EXPECT_EQ(result.totalSize, int64_t(ReadAll(dir / u"Setup.exe").size()));
    ExpectAcceptedEverywhere();
    EXPECT_EQ(OtherFiles(dir, {"OrvikSetup.exe", "Setup.exe", "cert.p12", "cert.pem", "key.pem", "password.txt",
                               "FILE_3.out"}),
              std::vector<std::string>{});
}

TEST_F(SignedPackages, ACertificateAndKeyWithThePasswordInAFileSignFromTheCommandLine) {
    std::ostringstream out, err;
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
    struct Case {
        const char* name;
        const char* password;
        std::string timestampUrl;
    } cases[] = {
        {"wrong password", "not the password", ""},
        {"time-stamping server unreachable", kPassword, "http://127.0.0.1:9/"},
    };
    dir.Write(u"Previous.exe", "the previous package");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnvironment(kPasswordVariable, c.password);
        TPackOptions options = Options(
            {.pkcs12 = dir / u"cert.p12", .passwordVariable = kPasswordVariable, .timestampUrl = c.timestampUrl});
        options.output = dir / u"Previous.exe";
        options.force = true;
        try {
            PackSetup(options);
            ADD_FAILURE() << "signing succeeded";
        } catch (const EPackError& e) {
            EXPECT_NE(e.Message().find(u"Signing failed"), std::u16string::npos) << ToUtf8(e.Message());
        }
        EXPECT_EQ(ReadAll(dir / u"Previous.exe"), "the previous package");
        EXPECT_EQ(
            OtherFiles(dir, {"OrvikSetup.exe", "Previous.exe", "cert.p12", "cert.pem", "key.pem", "password.txt"}),
            std::vector<std::string>{});
    }
}

// Options that cannot sign are found before anything is written (no signer
// is needed for these).
TEST_F(Signing, OptionsThatCannotSignAreReportedAndNothingIsWritten) {
    dir.Write(u"cert.p12", "p12");
    dir.Write(u"cert.pem", "pem");
    SetEnvironment(kPasswordVariable, "");
    struct Case {
        TSigningOptions signing;
        const char16_t* problem;
    } cases[] = {
        {{.pkcs12 = dir / u"cert.p12", .certificate = dir / u"cert.pem"}, u"either --sign-pkcs12 or --sign-cert"},
        {{.certificate = dir / u"cert.pem"}, u"--sign-cert together with --sign-key"},
        {{.timestampUrl = "http://127.0.0.1:9/"}, u"Signing needs --sign-pkcs12"},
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
        EXPECT_EQ(OtherFiles(dir, {"OrvikSetup.exe", "cert.p12", "cert.pem"}), std::vector<std::string>{});
    }
}

TEST_F(Signing, TheCommandLineTakesNoPasswordItself) {
    std::ostringstream out, err;
    EXPECT_EQ(PackMain({"--stub", "x.exe", "--sign-password", "secret", "pkg"}, out, err), 2);
    EXPECT_NE(err.str().find("unexpected argument \"--sign-password\""), std::string::npos) << err.str();
    std::ostringstream help;
    EXPECT_EQ(PackMain({"--help"}, help, err), 0);
    for (const char* option : {"--sign-pkcs12", "--sign-cert", "--sign-key", "--sign-password-file",
                               "--sign-password-env", "--sign-timestamp"})
        EXPECT_NE(help.str().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace orvik::pack
