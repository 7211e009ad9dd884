/*
 * Checks ReadCurrentUserString against the same set of values on both kinds of host. On Windows,
 * TestRegistry writes the values into the current user's registry; elsewhere it writes a registry
 * file and points ORVIK_REGISTRY at it. Each test builds its own TestRegistry or RegistryFile,
 * whose destructor removes the values or the variable again, so tests do not see each other's
 * data. The file-based tests also cover the regedit 4, regedit 5 and Wine formats, escapes,
 * deletions and a missing file.
 */
#include "platform/FileSystem.h"
#include "tests/support/scratch_folder.h"

#include "platform/Exceptions.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

using namespace orvik;
using orvik::test::TScratchFolder;

namespace {

const std::u16string kKey = u"Software\\OrvikPlatformTest\\Install";

#ifdef _WIN32
// The real per-user registry (the test's Wine prefix).
class TestRegistry {
public:
    TestRegistry() {
        // Deleting the tree first drops values left by an earlier run that never reached the
        // destructor.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OrvikPlatformTest");
        RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kKey.c_str()), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        Set(u"Compiler", REG_SZ, u"C:\\Kalvex\\bin");
        Set(u"Library", REG_EXPAND_SZ, u"%USERPROFILE%\\lib");
        // Twelve characters keep the embedded NUL, so the stored data goes on past it.
        Set(u"Cut", REG_SZ, std::u16string(u"before\0after", 12));
        Set(u"Empty", REG_SZ, u"");
        const DWORD one = 1;
        RegSetValueExW(key_, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        // Binary data of length zero covers the empty-data case.
        RegSetValueExW(key_, L"Blob", 0, REG_BINARY, nullptr, 0);
    }
    ~TestRegistry() {
        // The key is closed before its tree is deleted.
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OrvikPlatformTest");
    }

private:
    void Set(const char16_t* name, DWORD type, const std::u16string& text) {
        // The size counts the terminating NUL: (size + 1) code units of two bytes each.
        RegSetValueExW(key_, reinterpret_cast<const wchar_t*>(name), 0, type,
                       reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }
    HKEY key_ = nullptr;
};
#else
std::string Utf16Le(const std::u16string& text) {
    std::string bytes;
    for (const char16_t c : text) {
        // Each UTF-16 code unit is written low byte first, then high byte.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Points ORVIK_REGISTRY at a registry file for the test's lifetime.
class RegistryFile {
public:
    explicit RegistryFile(const std::string& bytes) {
        folder_.Write(u"user.reg", bytes);
        ::setenv("ORVIK_REGISTRY", ToHostPath(folder_ / u"user.reg").c_str(), 1);
    }
    // folder_ is destroyed after this body runs, so the variable is cleared before the file goes
    // away.
    ~RegistryFile() { ::unsetenv("ORVIK_REGISTRY"); }

private:
    TScratchFolder folder_;
};

// The same values as the Windows variant, exported by regedit 5 (UTF-16 LE).
class TestRegistry : public RegistryFile {
public:
    // FF FE is the UTF-16 LE byte order mark. The machine key gives Count a string value, so a
    // read that mixed machine and user keys would see text instead of the user's DWORD.
    TestRegistry()
        : RegistryFile("\xFF\xFE" +
                       Utf16Le(u"Windows Registry Editor Version 5.00\r\n\r\n"
                               u"[HKEY_LOCAL_MACHINE\\Software\\OrvikPlatformTest\\Install]\r\n"
                               u"\"Count\"=\"machine, not user\"\r\n\r\n"
                               u"[HKEY_CURRENT_USER\\Software\\OrvikPlatformTest\\Install]\r\n"
                               u"\"Compiler\"=\"C:\\\\Kalvex\\\\bin\"\r\n"
                               u"\"Library\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,\\\r\n"
                               u"  00,4c,00,45,00,25,00,5c,00,6c,00,69,00,62,00,00,00\r\n"
                               u"\"Cut\"=hex(1):62,00,65,00,66,00,6f,00,72,00,65,00,00,00,61,00,66,00,74,00,\\\r\n"
                               u"  65,00,72,00,00,00\r\n"
                               u"\"Empty\"=\"\"\r\n"
                               u"\"Count\"=dword:00000001\r\n"
                               u"\"Blob\"=hex:\r\n\r\n")) {}
};
#endif

}  // namespace

TEST(Registry, TextValuesAreReadUnexpandedUpToTheirFirstNul) {
    TestRegistry registry;
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Compiler"), u"C:\\Kalvex\\bin");
    EXPECT_EQ(ReadCurrentUserString(kKey, u"compiler"), u"C:\\Kalvex\\bin") << "names ignore case";
    // REG_EXPAND_SZ text comes back with its variables unexpanded.
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Library"), u"%USERPROFILE%\\lib");
    // Text ends at the first NUL even when the data goes on past it.
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Cut"), u"before");
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Empty"), u"");
}

TEST(Registry, MissingKeysValuesAndEmptyDataReadAsEmpty) {
    TestRegistry registry;
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Nothing"), u"");
    EXPECT_EQ(ReadCurrentUserString(u"Software\\OrvikPlatformTest\\Missing", u"Compiler"), u"");
    // Blob is binary but empty, and empty data reads as empty text instead of raising.
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Blob"), u"") << "empty data of any type";
}

TEST(Registry, OtherValueTypesRaiseTheInvalidDataTypeError) {
    TestRegistry registry;
    try {
        ReadCurrentUserString(kKey, u"Count");
        FAIL() << "a DWORD read as text";
    } catch (const ERegistryException& e) {
        // The message quotes the value name.
        EXPECT_EQ(e.Message(), u"Invalid data type for 'Count'");
    }
}

#ifndef _WIN32
TEST(RegistryFile, Regedit4KeepsHexTextInTheAnsiPage) {
    RegistryFile file(
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n"
        "\"Quoted\"=\"say \\\"hi\\\" \\\\ bye\"\r\n"
        "\"Expand\"=hex(2):25,54,45,4d,50,25,e9,00\r\n"
        "@=\"default\"\r\n"
        "\"Bytes\"=hex:01,02\r\n");
    EXPECT_EQ(ReadCurrentUserString(u"Software\\A", u"Quoted"), u"say \"hi\" \\ bye");
    // The test expects REGEDIT4 hex text to be read byte for byte in the ANSI code page.
    EXPECT_EQ(ReadCurrentUserString(u"Software\\A", u"Expand"), u"%TEMP%\u00E9");
    // @ is the unnamed default value, read with an empty name. The key name matches in any case
    // and with a trailing backslash.
    EXPECT_EQ(ReadCurrentUserString(u"software\\a\\", u""), u"default");
    EXPECT_THROW(ReadCurrentUserString(u"Software\\A", u"Bytes"), ERegistryException);
}

TEST(RegistryFile, WineUserRegistry) {
    // Wine files name keys relative to the user, with doubled backslashes and a number after the
    // closing bracket; the reader must pass over the header and the ;; and # lines.
    RegistryFile file(
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
        "#arch=win64\n\n"
        "[Software\\\\Feldane\\\\KalvexIDE\\\\Install] 1700000000\n"
        "#time=1da1234567890ab\n"
        "\"IDE\"=\"C:\\\\Kalvex\\\\IDE\"\n"
        "\"LibraryUser\"=str(2):\"%USERPROFILE%\\\\Kalvex\"\n"
        "\"Plugin\"=\"D:\\\\Caf\\x00e9\\\\Plug\"\n"
        "\"Version\"=dword:00000012\n"
        "\"Multi\"=str(7):\"a\\0b\\0\"\n");
    const std::u16string key = u"Software\\Feldane\\KalvexIDE\\Install";
    EXPECT_EQ(ReadCurrentUserString(key, u"IDE"), u"C:\\Kalvex\\IDE");
    EXPECT_EQ(ReadCurrentUserString(key, u"LibraryUser"), u"%USERPROFILE%\\Kalvex");
    // \x00e9 in the Wine text escapes a single character.
    EXPECT_EQ(ReadCurrentUserString(key, u"Plugin"), u"D:\\Caf\u00E9\\Plug");
    EXPECT_THROW(ReadCurrentUserString(key, u"Version"), ERegistryException);
    // str(7) data is a multi-string, not plain text, so it raises just as the DWORD does.
    EXPECT_THROW(ReadCurrentUserString(key, u"Multi"), ERegistryException);
}

TEST(RegistryFile, NoFileMeansNoKeys) {
    ::unsetenv("ORVIK_REGISTRY");
    // Without the variable there is no registry file, and every read comes back empty.
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Compiler"), u"");
    ::setenv("ORVIK_REGISTRY", "/nonexistent/user.reg", 1);
    EXPECT_EQ(ReadCurrentUserString(kKey, u"Compiler"), u"");
    ::unsetenv("ORVIK_REGISTRY");
}

TEST(RegistryFile, ALaterDeletionRemovesAValue) {
    // Sections apply in order, so the later "V"=- deletes the value the first section set.
    RegistryFile file("REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"V\"=\"x\"\n[HKEY_CURRENT_USER\\K]\n\"V\"=-\n");
    EXPECT_EQ(ReadCurrentUserString(u"K", u"V"), u"");
}
#endif
