/*
 * Exercises TAbArchive's shared behaviour through ListArchive, a format whose directory is a list
 * of names. Its extraction writes each stored name into the output file, unless a planted action
 * runs instead. The fixture loads an archive, roots it at a scratch folder, and records every
 * overall progress percentage and every item failure. Each case can then check which output names
 * were built, which events fired and what state the archive ends in. The cases cover construction,
 * output names under the unpack options, hostile stored names, masks, approval events, failure
 * reporting and aborts.
 */
#include "archive/AbArcTyp.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace orvik {
namespace {

// A format whose directory is a list of names and whose extraction writes
// the stored name into the output file (or runs a planted action).
class ListArchive : public TAbArchive {
public:
    // The base receives the address of the member stream, so it does not own that stream, as
    // StreamOwned shows.
    explicit ListArchive(std::vector<std::u16string> names) : TAbArchive(&stream_, u"list"), names_(std::move(names)) {}

    void ReadDirectory() override {
        for (const auto& name : names_) {
            auto* item = new TAbArchiveItem;
            item->SetStoredName(name);
            item->SetIsFolder(name.ends_with(u'/') || name.ends_with(u'\\'));
            Items.Append(item);
            // Runs after each item is appended, so a throw here leaves that item counted.
            if (onItemRead)
                onItemRead(*this);
        }
    }
    void UnpackItemAt(int index, const std::u16string& outputName) override {
        // The output name is recorded first, so it is kept even when the planted action throws or
        // skips the write.
        outputs.push_back(outputName);
        if (const auto action = actions.find(index); action != actions.end())
            return action->second(*this);
        TFileStream file(outputName, fmCreate);
        const std::string content = ToUtf8(Items.ItemAt(index)->GetStoredName());
        file.WriteBuffer(content.data(), static_cast<int32_t>(content.size()));
    }
    void UnpackItemToStreamAt(int, TStream*) override {}
    void VerifyItemAt(int) override {}

    std::vector<std::u16string> outputs;
    // Planted behaviour keyed by item index; it replaces the file write for that item.
    std::map<int, std::function<void(ListArchive&)>> actions;
    std::function<void(ListArchive&)> onItemRead;

private:
    TMemoryStream stream_;
    std::vector<std::u16string> names_;
};

// One OnItemFailure report, field for field.
struct Failure {
    TAbArchiveItem* item;
    TAbItemOperation operation;
    TAbFailureKind kind;
    int32_t number;
};

class ArchiveObject : public ::testing::Test {
protected:
    std::unique_ptr<ListArchive> Loaded(std::vector<std::u16string> names) {
        auto archive = std::make_unique<ListArchive>(std::move(names));
        // The handlers are attached after Load, so only later calls report into progress and
        // failures.
        archive->Load();
        archive->SetRootFolder(scratch.Path());
        archive->OnOverallProgress = [this](TAbArchive&, uint8_t percent, bool&) { progress.push_back(percent); };
        archive->OnItemFailure = [this](TAbArchive&, TAbArchiveItem* item, TAbItemOperation op, TAbFailureKind kind,
                                        int32_t number) {
            failures.push_back({item, op, kind, number});
        };
        return archive;
    }
    // RootFolder returns the folder without its trailing backslash, so comparisons use that form.
    std::u16string Root() const { return RemoveTrailingBackslash(scratch.Path()); }

    test::TScratchFolder scratch;
    std::vector<int> progress;
    std::vector<Failure> failures;
};

// A new archive is ready and rooted at the program's folder, without a trailing backslash.
TEST_F(ArchiveObject, StartsReadyInTheProgramsFolder) {
    ListArchive archive({});
    EXPECT_EQ(TAbArchiveState::stReady, archive.State);
    EXPECT_EQ(RemoveTrailingBackslash(PathPartOf(ExecutableFileName())), archive.RootFolder());
    EXPECT_EQ(u"list", archive.ArchivePath);
    EXPECT_FALSE(archive.StreamOwned);
    EXPECT_FALSE(archive.CapabilityFlag());
    // A step-progress handler is already assigned on construction.
    EXPECT_TRUE(archive.OnStepProgress);
    EXPECT_EQ(0, archive.ItemCount());
}

TEST_F(ArchiveObject, FileConstructorOpensAndOwnsTheFile) {
    scratch.Write(u"a.bin", "x");
    class FileArchive : public ListArchive {
    public:
        using ListArchive::ListArchive;
    };
    struct Opened : TAbArchive {
        // The name constructor opens the file itself with the given mode and owns the stream; a
        // missing file throws from the constructor.
        Opened(const std::u16string& name) : TAbArchive(name, fmOpenRead | fmShareDenyNone) {}
        void UnpackItemAt(int, const std::u16string&) override {}
        void UnpackItemToStreamAt(int, TStream*) override {}
        void ReadDirectory() override {}
        void VerifyItemAt(int) override {}
    };
    Opened archive(scratch / u"a.bin");
    EXPECT_TRUE(archive.StreamOwned);
    EXPECT_EQ(fmOpenRead | fmShareDenyNone, archive.OpenMode);
    EXPECT_EQ(1, archive.DataStream->Size());
    EXPECT_THROW(Opened(scratch / u"missing.bin"), EFOpenError);
}

TEST_F(ArchiveObject, DefaultOptionsWriteNamePartsBelowTheRoot) {
    auto archive = Loaded({u"docs/readme.txt", u"docs/x.txt", u"misc/x.txt", u"folder/"});
    std::vector<std::u16string> asked;
    archive->OnApproveOverwrite = [&](std::u16string& name, bool&) { asked.push_back(name); };
    archive->UnpackMatching(u"*.*");
    // Default options keep only each name part, so both x.txt items go to one file and the folder
    // item writes nothing.
    EXPECT_EQ((std::vector<std::u16string>{scratch / u"readme.txt", scratch / u"x.txt", scratch / u"x.txt"}),
              archive->outputs);
    // Overwrite approval is asked only once the file exists, so only for the second x.txt, which
    // then wins.
    EXPECT_EQ(std::vector<std::u16string>{scratch / u"x.txt"}, asked);
    EXPECT_EQ("misc/x.txt", scratch.Read(u"x.txt"));
    // Each item reports once, the folder included, at a quarter each, and a closing 100 follows.
    EXPECT_EQ((std::vector<int>{25, 50, 75, 100, 100}), progress);
    EXPECT_TRUE(failures.empty());
}

TEST_F(ArchiveObject, NoItemsNoProgress) {
    auto archive = Loaded({});
    archive->UnpackMatching(u"*.*");
    // With no items, not even the closing 100 is reported.
    EXPECT_TRUE(progress.empty());
}

TEST_F(ArchiveObject, OverallAbortStopsWithUserAbort) {
    auto archive = Loaded({u"a", u"b", u"c"});
    // The second report, at two thirds, exceeds 50, so extraction stops after two items.
    archive->OnOverallProgress = [](TAbArchive&, uint8_t percent, bool& abort) { abort = percent > 50; };
    EXPECT_THROW(archive->UnpackMatching(u"*.*"), EAbUserAbort);
    EXPECT_EQ(2u, archive->outputs.size());
    EXPECT_EQ(TAbArchiveState::stReady, archive->State);
}

TEST_F(ArchiveObject, KeepPathsNeedsFoldersOrMakesThem) {
    auto archive = Loaded({u"sub/x.txt", u"a/b/"});
    archive->UnpackOptions = uoKeepPaths;
    // Kept paths without uoMakeFolders fail on the missing folder before any item is unpacked.
    EXPECT_THROW(archive->UnpackMatching(u"*.*"), EAbNoSuchDirectory);
    EXPECT_TRUE(archive->outputs.empty());

    archive->UnpackOptions = uoKeepPaths | uoMakeFolders;
    archive->actions[1] = [](ListArchive&) {};
    archive->UnpackMatching(u"*.*");
    // Separators become backslashes. The folder item's action keeps it from writing a file, but
    // its folder a\b is still made.
    EXPECT_EQ((std::vector<std::u16string>{scratch / u"sub\\x.txt", scratch / u"a\\b\\"}), archive->outputs);
    EXPECT_TRUE(FolderExists(scratch / u"a\\b"));
}

TEST_F(ArchiveObject, HostileStoredNamesStayBelowTheRoot) {
    const std::vector<std::u16string> names = {
        u"../escape.txt",
        u"a/../../up.txt",
        u"C:\\abs\\drive.txt",
        u"/abs/root.txt",
        u"\\\\server\\share\\unc.txt",
        u"d:rel.txt",
        u"x/y:z.txt",
        u"..",
    };
    // With bare name parts and with kept paths alike, every output must stay under the root,
    // contain no "..", and have no colon past the drive of the root path.
    for (const uint8_t options : {uint8_t(0), uint8_t(uoKeepPaths | uoMakeFolders)}) {
        auto archive = Loaded(names);
        archive->UnpackOptions = options;
        archive->actions[7] = [](ListArchive&) {};
        archive->UnpackMatching(u"*.*");
        ASSERT_EQ(names.size(), archive->outputs.size());
        for (const auto& output : archive->outputs) {
            EXPECT_TRUE(output.starts_with(scratch.Path())) << ToUtf8(output);
            EXPECT_EQ(std::u16string::npos, output.find(u"..")) << ToUtf8(output);
            EXPECT_EQ(std::u16string::npos, output.find(u':', 2)) << ToUtf8(output);
        }
        if (options != 0) {
            EXPECT_EQ(scratch / u"escape.txt", archive->outputs[0]);
            EXPECT_EQ(scratch / u"a\\up.txt", archive->outputs[1]);
            // Drive, root and UNC prefixes are dropped, ".." segments are removed, and a segment
            // containing a colon keeps only what follows the colon.
            EXPECT_EQ(scratch / u"abs\\drive.txt", archive->outputs[2]);
            EXPECT_EQ(scratch / u"abs\\root.txt", archive->outputs[3]);
            EXPECT_EQ(scratch / u"unc.txt", archive->outputs[4]);
            EXPECT_EQ(scratch / u"rel.txt", archive->outputs[5]);
            EXPECT_EQ(scratch / u"x\\z.txt", archive->outputs[6]);
        }
        // A name of only ".." maps to the root itself; action 7 keeps it from being opened as a
        // file.
        EXPECT_EQ(scratch.Path(), archive->outputs[7]);
    }
}

TEST_F(ArchiveObject, SetRootFolder) {
    ListArchive archive({});
    archive.SetRootFolder(scratch.Path());
    EXPECT_EQ(Root(), archive.RootFolder());
    // A drive root keeps its backslash and an empty root is accepted. A missing folder throws and
    // keeps the previous root.
    archive.SetRootFolder(u"Z:\\");
    EXPECT_EQ(u"Z:\\", archive.RootFolder());
    archive.SetRootFolder(u"");
    EXPECT_EQ(u"", archive.RootFolder());
    archive.SetRootFolder(Root());
    EXPECT_THROW(archive.SetRootFolder(scratch / u"missing\\"), EAbNoSuchDirectory);
    EXPECT_EQ(Root(), archive.RootFolder());
}

TEST_F(ArchiveObject, GivenOutputNamesAreUsedUnchanged) {
    auto archive = Loaded({u"docs/a.txt"});
    // A relative output name is placed under the root; a full path is used as given.
    archive->UnpackAt(0, u"renamed.txt");
    archive->UnpackAt(0, scratch / u"full.txt");
    EXPECT_EQ((std::vector<std::u16string>{scratch / u"renamed.txt", scratch / u"full.txt"}), archive->outputs);
    EXPECT_EQ("docs/a.txt", scratch.Read(u"full.txt"));
    // Index 1 is out of range for a one-item list.
    EXPECT_THROW(archive->UnpackAt(1, u""), EListError);
}

TEST_F(ArchiveObject, RefusedItemsAreSkippedSilently) {
    auto archive = Loaded({u"a.txt", u"b.txt"});
    archive->OnApproveItem = [](TAbArchive&, TAbArchiveItem* item, TAbItemOperation op, bool& allow) {
        EXPECT_EQ(TAbItemOperation::ioExtract, op);
        allow = item->GetStoredName() != u"a.txt";
    };
    archive->UnpackMatching(u"*.*");
    EXPECT_EQ(std::vector<std::u16string>{scratch / u"b.txt"}, archive->outputs);
    EXPECT_FALSE(FileExists(scratch / u"a.txt"));
    // The refused item still counts toward overall progress, but it is neither unpacked nor
    // reported as a failure.
    EXPECT_EQ((std::vector<int>{50, 100, 100}), progress);
    EXPECT_TRUE(failures.empty());
}

TEST_F(ArchiveObject, RefusedOverwriteKeepsTheFile) {
    scratch.Write(u"a.txt", "old");
    auto archive = Loaded({u"a.txt"});
    // A refused overwrite skips UnpackItemAt entirely, so the existing content stays.
    archive->OnApproveOverwrite = [](std::u16string&, bool& allow) { allow = false; };
    archive->UnpackMatching(u"*.*");
    EXPECT_TRUE(archive->outputs.empty());
    EXPECT_EQ("old", scratch.Read(u"a.txt"));
}

TEST_F(ArchiveObject, ItemFailuresAreReportedAndExtractionGoesOn) {
    auto archive = Loaded({u"a", u"b", u"c", u"d"});
    archive->actions[0] = [](ListArchive&) { throw EAbZipBadCRC(); };
    archive->actions[1] = [](ListArchive&) { throw EAbInflateError(u"bad"); };
    archive->actions[2] = [](ListArchive&) { throw EFOpenError(u"locked"); };
    archive->UnpackMatching(u"*.*");
    ASSERT_EQ(3u, failures.size());
    EXPECT_EQ(archive->Items.ItemAt(0), failures[0].item);
    EXPECT_EQ(TAbItemOperation::ioExtract, failures[0].operation);
    // Each exception is classified: a bad CRC is an archive error with number 23, an inflate error
    // falls under other, and an open error is a file-open error. Later items still unpack, and
    // ActiveItem stays on the last item.
    EXPECT_EQ(TAbFailureKind::fkArchiveError, failures[0].kind);
    EXPECT_EQ(23, failures[0].number);
    EXPECT_EQ(TAbFailureKind::fkOther, failures[1].kind);
    EXPECT_EQ(TAbFailureKind::fkFileOpenError, failures[2].kind);
    EXPECT_EQ("d", scratch.Read(u"d"));
    EXPECT_EQ(archive->Items.ItemAt(3), archive->ActiveItem);
    EXPECT_EQ(TAbArchiveState::stReady, archive->State);
}

TEST_F(ArchiveObject, AbortInsideAnItemMakesTheArchiveUnusable) {
    auto archive = Loaded({u"a", u"b"});
    archive->actions[0] = [](ListArchive& self) {
        self.State = TAbArchiveState::stUnusable;
        throw EAbUserAbort();
    };
    // An abort that also marks the archive unusable is reported as failure 9 and then surfaces as
    // EAbNoArchive. Later loads and unpacks throw EAbNoArchive too.
    EXPECT_THROW(archive->UnpackMatching(u"*.*"), EAbNoArchive);
    ASSERT_EQ(1u, failures.size());
    EXPECT_EQ(9, failures[0].number);
    EXPECT_EQ(TAbArchiveState::stUnusable, archive->State);
    EXPECT_THROW(archive->Load(), EAbNoArchive);
    EXPECT_THROW(archive->UnpackAt(1, u""), EAbNoArchive);
    EXPECT_THROW(archive->UnpackMatchingExcept(u"*.*", u""), EAbNoArchive);
}

TEST_F(ArchiveObject, LoadNotifiesAndEndsReadyOrUnusable) {
    ListArchive failing({u"a", u"b"});
    int loaded = 0;
    failing.OnLoaded = [&](TAbArchive& sender) {
        EXPECT_EQ(&failing, &sender);
        ++loaded;
    };
    failing.onItemRead = [](ListArchive& self) {
        if (self.ItemCount() == 2)
            throw EAbZipInvalid();
    };
    EXPECT_THROW(failing.Load(), EAbZipInvalid);
    // OnLoaded fires even when loading throws, the items read so far stay, and an ordinary error
    // leaves the archive ready.
    EXPECT_EQ(1, loaded);
    EXPECT_EQ(2, failing.ItemCount());
    EXPECT_EQ(TAbArchiveState::stReady, failing.State);

    ListArchive aborted({u"a"});
    aborted.onItemRead = [](ListArchive& self) {
        self.State = TAbArchiveState::stUnusable;
        throw EAbUserAbort();
    };
    EXPECT_THROW(aborted.Load(), EAbUserAbort);
    // An abort that marked the archive unusable leaves it unusable.
    EXPECT_EQ(TAbArchiveState::stUnusable, aborted.State);
}

TEST_F(ArchiveObject, MaskListsAndExclusions) {
    auto archive = Loaded({u"a.txt", u"b.doc", u"sub/c.txt", u"d.bin"});
    // Masks split on ';' with spaces trimmed. The exclusion matches sub/c.txt despite the
    // different case and separator, and d.bin matches no mask.
    archive->UnpackMatchingExcept(u" *.txt ; *.doc;", u"SUB\\*");
    EXPECT_EQ((std::vector<std::u16string>{scratch / u"a.txt", scratch / u"b.doc"}), archive->outputs);
    ListArchive& list = *archive;
    // An empty list and a lone separator match nothing.
    EXPECT_FALSE(list.MatchesMaskList(list.Items.ItemAt(0), u""));
    EXPECT_FALSE(list.MatchesMaskList(list.Items.ItemAt(0), u";"));
    // A mask with a drive or UNC prefix still matches the stored path below that prefix.
    EXPECT_TRUE(list.MatchesMaskList(list.Items.ItemAt(2), u"x;C:\\sub/*.TXT"));
    EXPECT_TRUE(list.ItemMatchesMask(list.Items.ItemAt(2), u"\\\\server\\share\\sub\\c.txt"));
}

TEST_F(ArchiveObject, EmptySegmentMatchesOnlyAnEmptyNamePart) {
    auto archive = Loaded({u"dir/", u"a.txt"});
    archive->UnpackOptions = uoMakeFolders;
    archive->actions[0] = [](ListArchive&) {};
    // An empty segment between separators does not match a.txt.
    EXPECT_FALSE(archive->MatchesMaskList(archive->Items.ItemAt(1), u"x;;y"));
    // The folder's name part is "dir" once its separator is removed.
    EXPECT_FALSE(archive->MatchesMaskList(archive->Items.ItemAt(0), u"x;;y"));
    EXPECT_TRUE(archive->MatchesMaskList(archive->Items.ItemAt(0), u"dir"));
}

TEST_F(ArchiveObject, StepProgressReachesTheItemProgressEvent) {
    auto archive = Loaded({u"a"});
    archive->ActiveItem = archive->Items.ItemAt(0);
    std::vector<int> seen;
    archive->OnItemProgress = [&](TAbArchive&, TAbArchiveItem* item, uint8_t percent, bool& abort) {
        EXPECT_EQ(archive->ActiveItem, item);
        seen.push_back(percent);
        abort = percent == 90;
    };
    bool abort = true;
    // Step progress goes to OnItemProgress with ActiveItem, and the abort flag ends as that
    // handler set it.
    archive->OnStepProgress(40, abort);
    EXPECT_FALSE(abort);
    archive->OnStepProgress(90, abort);
    EXPECT_TRUE(abort);
    EXPECT_EQ((std::vector<int>{40, 90}), seen);
}

TEST_F(ArchiveObject, UnassignedEventsLeaveTheFlags) {
    ListArchive archive({});
    bool abort = true, allow = false;
    std::u16string name = u"x";
    // With no handlers assigned, the progress notices clear abort and overwrite approval is
    // granted; a volume request throws.
    archive.NotifyOverallProgress(5, abort);
    EXPECT_FALSE(abort);
    abort = true;
    archive.NotifySaveProgress(5, abort);
    EXPECT_FALSE(abort);
    archive.ApproveOverwrite(name, allow);
    EXPECT_TRUE(allow);
    std::u16string volume;
    EXPECT_THROW(archive.RequestVolume(1, volume, abort), EAbSpanningNotSupported);
}

TEST_F(ArchiveObject, PendingChangesAreNeverWrittenSilently) {
    auto archive = Loaded({u"a"});
    archive->Items.ItemAt(0)->PendingChange = TAbItemChange::icReplaced;
    // An item with a pending change cannot be unpacked; the call throws before UnpackItemAt runs.
    EXPECT_THROW(archive->UnpackAt(0, u""), EAbException);
    EXPECT_TRUE(archive->outputs.empty());
}

}  // namespace
}  // namespace orvik
