// orvik-unzip on Zip64 archives made at test time by the peers: Info-ZIP's
// forced and streamed Zip64, Python's zipfile with force_zip64 and with more
// than 65,535 entries. -t, -l and -x must agree with the files they hold.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/scratch_folder.h"
#include "unzip/UnzipCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

struct TRun {
    int status;
    std::string out;
};

TRun Unzip(std::vector<std::u16string> arguments) {
    std::ostringstream out, err;
    const int status = unzip::RunUnzip(arguments, out, err);
    return {status, out.str() + err.str()};
}

std::string HostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HavePeers() {
#ifdef _WIN32
    return false;
#else
    return std::system("zip -v >/dev/null 2>&1 && python3 -c 'import zipfile' 2>/dev/null") == 0;
#endif
}

// The files the peers pack: text that deflates, bytes that do not, an
// empty file, one in a folder.
const std::map<std::string, std::string>& SourceFiles() {
    static const std::map<std::string, std::string> files = [] {
        std::string noise;
        uint32_t state = 1;
        for (int i = 0; i < 70000; ++i) {
            state = state * 1103515245 + 12345;
            noise += static_cast<char>(state >> 24);
        }
        std::string text;
        for (int i = 0; i < 2000; ++i)
            text += "line " + std::to_string(i) + " of the Zip64 test\n";
        return std::map<std::string, std::string>{
            {"text.txt", text}, {"noise.bin", noise}, {"empty.txt", ""}, {"docs/readme.txt", "read me\n"}};
    }();
    return files;
}

class Zip64Peers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePeers())
            GTEST_SKIP() << "needs Info-ZIP zip and python3";
        fs::create_directories(Src() / "docs");
        for (const auto& [name, content] : SourceFiles())
            std::ofstream(Src() / name, std::ios::binary) << content;
    }
    fs::path Src() const { return scratch.Host("src"); }
    std::u16string Archive(const std::string& name) const { return FromUtf8(scratch.Host(name).string()); }
    void Run(const std::string& command) const {
        const std::string full = "cd '" + Src().string() + "' && " + command;
        ASSERT_EQ(std::system(full.c_str()), 0) << full;
    }
    // -t passes every entry, -l lists them, -x gives back each file.
    void ExpectReadable(const std::string& archive, const std::map<std::string, std::string>& files) {
        const TRun test = Unzip({u"-t", Archive(archive)});
        EXPECT_EQ(test.status, 0) << test.out;
        EXPECT_EQ(test.out.find("FAILED"), std::string::npos) << test.out;
        const TRun list = Unzip({u"-l", Archive(archive)});
        EXPECT_EQ(list.status, 0) << list.out;
        EXPECT_NE(list.out.find(std::to_string(files.size()) + " entries"), std::string::npos) << list.out;
        const fs::path out = scratch.Host(archive + ".out");
        const TRun extract = Unzip({u"-x", Archive(archive), u"-d", FromUtf8(out.string())});
        EXPECT_EQ(extract.status, 0) << extract.out;
        for (const auto& [name, content] : files)
            EXPECT_TRUE(HostFile(out / name) == content) << name;
    }

    TScratchFolder scratch;
};

TEST_F(Zip64Peers, InfoZipForcedZip64) {
    Run("zip -q -fz ../forced.zip text.txt noise.bin empty.txt docs/readme.txt");
    ExpectReadable("forced.zip", SourceFiles());
}

// Through a pipe zip cannot seek back: Zip64 local headers with zero sizes,
// the sizes in 8-byte data descriptors behind the data.
TEST_F(Zip64Peers, InfoZipStreamedThroughAPipe) {
    Run("cat text.txt | zip -q - - | cat > ../streamed.zip");
    ExpectReadable("streamed.zip", {{"-", SourceFiles().at("text.txt")}});
}

TEST_F(Zip64Peers, PythonForcedZip64) {
    Run("python3 -c \"\nimport zipfile\n"
        "with zipfile.ZipFile('../python.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for name in ['text.txt', 'noise.bin', 'empty.txt', 'docs/readme.txt']:\n"
        "        with open(name, 'rb') as f, z.open(name, 'w', force_zip64=True) as out:\n"
        "            out.write(f.read())\n\"");
    ExpectReadable("python.zip", SourceFiles());
}

// More entries than the end record can count: only the Zip64 end record
// holds the number. -t and -l cover them all; -x a folder of 70,000 files
// would only time the file system.
TEST_F(Zip64Peers, PythonSeventyThousandEntries) {
    Run("python3 -c \"\nimport zipfile\n"
        "with zipfile.ZipFile('../many.zip', 'w') as z:\n"
        "    for i in range(70000):\n"
        "        z.writestr('f/%05d.txt' % i, str(i))\n\"");
    const TRun test = Unzip({u"-t", Archive("many.zip")});
    EXPECT_EQ(test.status, 0);
    EXPECT_EQ(test.out.find("FAILED"), std::string::npos);
    const TRun list = Unzip({u"-l", Archive("many.zip")});
    EXPECT_NE(list.out.find("70000 entries"), std::string::npos);
    EXPECT_NE(list.out.find("  f/69999.txt\n"), std::string::npos);
}

}  // namespace
}  // namespace orvik::test
