/*
 * Exercises the smaller platform services: the replaceable message-box handler, the TRandom
 * generator, the system folder and program launch, hardened DLL search, and the exception classes
 * with their messages and hierarchy. The message-box handler is shared by the whole process, so
 * the test that replaces it puts the earlier one back.
 */
#include "platform/FileSystem.h"
#include "tests/support/scratch_folder.h"

#include "platform/DllSearch.h"
#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/Shell.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace orvik;

TEST(MessageBox, TheHandlerSeesAndAnswersEveryBox) {
    std::vector<std::u16string> seen;
    TMessageBoxHandler previous =
        SetMessageBoxHandler([&](const std::u16string& text, const std::u16string& caption, uint32_t flags) {
            seen.push_back(caption + u": " + text + u" " + IntToStr(flags));
            return kIdCancel;
        });
    EXPECT_EQ(ShowMessageBox(u"Insert floppy", u"Disk", kMbOkCancel | kMbTaskModal), kIdCancel);
    ASSERT_EQ(seen.size(), 1u);
    // The flags reach the handler as one integer printed in decimal, so 8193 is kMbOkCancel |
    // kMbTaskModal.
    EXPECT_EQ(seen[0], u"Disk: Insert floppy 8193");
    // Restoring the returned handler keeps this one, which refers to a local vector, from
    // outliving the test.
    SetMessageBoxHandler(previous);
}

TEST(Random, DrawsFollowTheLinearCongruentialGenerator) {
    TRandom random(0);
    // Each draw first sets seed = seed * 134775813 + 1 modulo 2^32, then returns (seed * range) >>
    // 32. From seed 0 the seed becomes 1, so the first draw is (1 * 1000) >> 32 = 0.
    const uint32_t expected[] = {0, 31, 861, 202};
    for (const uint32_t draw : expected)
        EXPECT_EQ(random.Next(1000), draw);
    EXPECT_EQ(random.Seed(), 870078620u);
    random.SetSeed(0xFFFFFFFF);
    EXPECT_EQ(random.Next(0xFFFFFFFF),
              static_cast<uint32_t>((uint64_t{0xFFFFFFFF * 134775813u + 1u} * 0xFFFFFFFFull) >> 32));
}

TEST(Random, RandomizeSeedsFromTheClock) {
    TRandom first;
    first.Randomize();
    // The pause lets the clock move between the two seeds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TRandom second;
    second.Randomize();
    EXPECT_NE(first.Seed(), second.Seed());
}

TEST(Shell, SystemFolderExists) {
    const std::u16string folder = SystemFolder();
    EXPECT_TRUE(folder.size() > 3 && folder[1] == u':') << ToUtf8(folder);
#ifdef _WIN32
    EXPECT_TRUE(DirectoryExists(folder)) << ToUtf8(folder);
    EXPECT_TRUE(FileExists(folder + u"\\kernel32.dll"));
#endif
}

TEST(Shell, OpenStartsAProgramAndReportsFailure) {
    orvik::test::TScratchFolder folder;
    // The test program itself is started, with an option that only lists the tests.
    EXPECT_TRUE(ShellOpen(ExecutableFileName(), u"--gtest_list_tests", folder.Path()));
    EXPECT_FALSE(ShellOpen(folder / u"missing.exe", u"", u""));
}

// A DLL planted next to the program must not be what a load by name finds.
TEST(DllSearch, PlantedLibraryNextToTheProgramIsIgnored) {
#ifndef _WIN32
    HardenDllSearch();
    // The call must still run on other hosts, but there is nothing to load there, so the test is
    // skipped.
    GTEST_SKIP() << "no Windows libraries on the host";
#else
    const std::u16string self = ExecutableFileName();
    const std::u16string planted = self.substr(0, self.rfind(u'\\') + 1) + u"orvik_planted.dll";
    {
        TFileStream file(planted, fmCreate);
        file.WriteBuffer("not a library", 13);
    }
    HardenDllSearch();
    // The error is cleared so that the code read next comes from LoadLibraryW, and it is read
    // before DeleteFileAt can change it.
    SetLastError(0);
    const HMODULE module = LoadLibraryW(L"orvik_planted.dll");
    const DWORD error = GetLastError();
    DeleteFileAt(planted);
    EXPECT_EQ(module, nullptr);
    // Any other error means the loader found the planted file and tried to load it.
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << "the planted file was tried";
#endif
}

TEST(Exceptions, KindsCarryTheirDetails) {
    try {
        RaiseLastOSError(5);
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode, 5u);
        EXPECT_EQ(e.Message(), u"System Error.  Code: 5.\r\n" + SysErrorMessage(5));
    }
    try {
        ORVIK_ASSERT(1 + 1 == 3, u"TAbDfInBitStream.Create: nil stream");
        FAIL() << "assertion did not fire";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.AssertionText, u"TAbDfInBitStream.Create: nil stream");
        EXPECT_TRUE(e.Message().starts_with(u"TAbDfInBitStream.Create: nil stream (")) << e.what();
    }
    const EInOutError io(u"I/O error 103", 103);
    EXPECT_EQ(io.ErrorCode, 103);
    Exception base(u"\u00FC");
    EXPECT_STREQ(base.what(), "\xC3\xBC");
    base.SetMessage(u"changed");
    EXPECT_STREQ(base.what(), "changed");
    // Binding the temporaries to const references keeps them alive. EReadError derives from
    // EFilerError but not from EStreamError, and EFOpenError is not an EFCreateError.
    const Exception& read = EReadError();
    EXPECT_NE(dynamic_cast<const EFilerError*>(&read), nullptr);
    EXPECT_EQ(dynamic_cast<const EStreamError*>(&read), nullptr);
    const Exception& open = EFOpenError(u"x");
    EXPECT_NE(dynamic_cast<const EFilerError*>(&open), nullptr);
    EXPECT_EQ(dynamic_cast<const EFCreateError*>(&open), nullptr);
}
