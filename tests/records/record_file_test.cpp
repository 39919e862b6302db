// Record files: whole records only, bytes kept, DOS error numbers, names without case, and
// whole-file writes that never write through what stands at NAME.new and keep a file's identity.
#include "records/record_file.h"

#include "platform/files.h"
#include "records/records.h"
#include "support/file_fault.h"
#include "support/scripted_run.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Exercises record access, name matching, renaming and whole-file writes on real files in a
// temporary directory, with some system calls made to fail. Operations expected to fail run as the
// body of a scripted run, which turns a run-time error into an outcome whose code can be compared;
// the tests then look at what is left on disk. The failing calls are put into the global OsCalls
// table, so a test that changes it must put the saved entries back before it goes on.
int ExitCodeOf(const std::function<void()>& body) {
    RunOutcome outcome = RunScript("", body);
    EXPECT_TRUE(outcome.Ended);
    EXPECT_NE(outcome.Message.find("Runtime error " + std::to_string(outcome.ExitCode)),
              std::string::npos)
        << outcome.Message;
    return outcome.ExitCode;
}

// 0 when body returns, else the code of the run-time error that ended it.
int ExitCodeOrZero(const std::function<void()>& body) {
    // The empty key script means the body gets no input; only its file operations decide the
    // outcome.
    RunOutcome outcome = RunScript("", body);
    if (!outcome.Ended) return 0;
    EXPECT_EQ(outcome.Message.rfind("Runtime error " + std::to_string(outcome.ExitCode), 0), 0u)
        << outcome.Message;
    return outcome.ExitCode;
}
} // namespace

// 79 * 3 + 10 = 247 bytes hold three whole records. Records count from 0, so 2 is the last one,
// and record 3 would start at byte 237 with only 10 of its 79 bytes there: a read error, 100.
TEST(RecordFile, PartialTailIsNeverCountedOrRead) {
    TempDir dir;
    dir.Write("f.dta", Bytes(79 * 3 + 10, 0x41));
    RecordFile f;
    OpenRecordFile(f, "f.dta", 79);
    EXPECT_EQ(RecordCount(f), 3);
    EntryRec e;
    ReadRecord(f, 2, &e);
    EXPECT_EQ(ExitCodeOf([&] { ReadRecord(f, 3, &e); }), 100);
    CloseRecordFile(f);
}

// The pattern i * 37 + 1 gives each of the 79 positions a different byte, so a shifted or cleared
// byte shows. Byte 12 is the length of Item and its text starts at 13. Setting "12" changes bytes
// 12 to 14 only; byte 15, for one, must still be 44.
TEST(RecordFile, RecordReadAndWrittenBackKeepsEveryByte) {
    TempDir dir;
    Bytes original(79);
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = uint8_t(i * 37 + 1);
    original[12] = 3; // Item length 3, with leftover characters behind it
    dir.Write("e.dta", original);
    RecordFile f;
    OpenRecordFile(f, "e.dta", 79);
    EntryRec e;
    ReadRecord(f, 0, &e);
    e.Item.Set("12"); // shorter: the bytes behind the text stay
    WriteRecord(f, 0, &e);
    CloseRecordFile(f);
    Bytes expected = original;
    expected[12] = 2;
    expected[13] = '1';
    expected[14] = '2';
    EXPECT_EQ(dir.Read("e.dta"), expected);
}

// 2 is file not found, 3 path not found, 5 access denied and 103 file not open. The missing
// directory must be told apart from the missing file, and a directory opened as a record file
// counts as access denied.
TEST(RecordFile, FailuresEndWithTheirDosNumbers) {
    TempDir dir;
    std::filesystem::create_directory("sub");
    EXPECT_EQ(ExitCodeOf([] {
                  RecordFile f;
                  OpenRecordFile(f, "missing.dta", 10);
              }),
              2);
    EXPECT_EQ(ExitCodeOf([] { CreateFileContents("nodir\\x.dta", nullptr, 0); }), 3);
    EXPECT_EQ(ExitCodeOf([] {
                  RecordFile f;
                  OpenRecordFile(f, "sub", 10);
              }),
              5);
    EXPECT_EQ(ExitCodeOf([] {
                  RecordFile f; // never opened
                  uint8_t b[10];
                  ReadRecord(f, 0, b);
              }),
              103);
}

TEST(RecordFile, FullDiskIsError101) {
    TempDir dir;
    dir.Write("x.dta", {});
    RecordFile f;
    OpenRecordFile(f, "x.dta", 10);
    // Replaced only once the file is open, so the failure belongs to the record write alone.
    auto saved = OsCalls.PWrite;
    OsCalls.PWrite = [](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    uint8_t b[10] = {};
    int code = ExitCodeOf([&] { WriteRecord(f, 0, b); });
    // Put back before the check, since later tests write through the same table.
    OsCalls.PWrite = saved;
    EXPECT_EQ(code, 101);
}

TEST(RecordFile, NamesMatchWithoutRegardToCase) {
    TempDir dir;
    std::filesystem::create_directory("Data");
    dir.Write("Data/qmxentry.dta", Bytes(79, 0));
    EXPECT_TRUE(FileExists("DATA\\QMXENTRY.DTA"));
    EXPECT_TRUE(FileExists("data/qmxENTRY.DTA"));
    EXPECT_FALSE(FileExists("data"));                     // a directory is not a file
    EXPECT_FALSE(FileExists("X:\\qmxENTRY.DTA"));         // no such drive here
    EXPECT_EQ(HostPath("data\\new.dta"), "Data/new.dta"); // created as spelled
}

// The target b.dta matches the existing B.DTA, so the rename must end with 5 instead of
// overwriting it or leaving two names that differ only in case. A free name goes through.
TEST(RecordFile, RenameOntoAnExistingNameIsRefused) {
    TempDir dir;
    dir.Write("a.dta", {1});
    dir.Write("B.DTA", {2});
    EXPECT_EQ(ExitCodeOf([] { RenameFile("a.dta", "b.dta"); }), 5);
    EXPECT_EQ(dir.Read("B.DTA"), Bytes{2});
    RenameFile("a.dta", "c.dta");
    EXPECT_EQ(dir.Read("c.dta"), Bytes{1});
}

// The request is spelled differently from the file on disk, and the contents must land under the
// disk's spelling. Going from 150 to 100 bytes shows that no old tail survives, and the count of
// one rules out both a second spelling and a leftover NAME.new.
TEST(RecordFile, ReplacingContentsLeavesOnlyTheNewFile) {
    TempDir dir;
    dir.Write("QMXUSERS.DTA", Bytes(150, 9));
    Bytes fresh(100, 3);
    ReplaceFileContents("qmxUSERS.DTA", fresh.data(), fresh.size());
    EXPECT_EQ(dir.Read("QMXUSERS.DTA"), fresh);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

struct PlantCase {
    const char* Name;
    bool Existing; // a rewrite, or the file's creation
    enum { LinkToAFile, DanglingLink, Leftover, Directory } Planted;
    int Code;
};

class PlantedNewFile : public ::testing::TestWithParam<PlantCase> {};

// Whatever stands at NAME.new is never written through: a link planted there would have
// the write land on the file it points to.
TEST_P(PlantedNewFile, IsNeverFollowedOrWrittenThrough) {
    const PlantCase& c = GetParam();
    TempDir dir;
    namespace fs = std::filesystem;
    if (c.Existing) dir.Write("x.dta", Bytes(4, 'o'));
    // For the dangling link the victim is left out, so a write through the link would show by
    // creating it.
    if (c.Planted != PlantCase::DanglingLink) dir.Write("victim", Bytes(5, 'v'));
    // Both link cases plant the same link; they differ only in whether its target exists.
    switch (c.Planted) {
    case PlantCase::LinkToAFile:
    case PlantCase::DanglingLink: ASSERT_EQ(symlink("victim", "x.dta.new"), 0); break;
    case PlantCase::Leftover: dir.Write("x.dta.new", Bytes(9, 'l')); break;
    case PlantCase::Directory: fs::create_directory("x.dta.new"); break;
    }
    Bytes fresh(6, 'n');
    int code = ExitCodeOrZero([&] {
        if (c.Existing)
            ReplaceFileContents("x.dta", fresh.data(), fresh.size());
        else
            CreateFileContents("x.dta", fresh.data(), fresh.size());
    });
    EXPECT_EQ(code, c.Code);
    if (c.Planted == PlantCase::DanglingLink)
        EXPECT_FALSE(dir.Exists("victim"));
    else
        EXPECT_EQ(dir.Read("victim"), Bytes(5, 'v'));
    if (c.Code == 0) {
        // symlink_status looks at the name itself. Following links, a link to a regular file would
        // pass as one here, and a dangling link at x.dta.new would pass as absent below.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("x.dta")));
        EXPECT_EQ(dir.Read("x.dta"), fresh);
        EXPECT_FALSE(fs::exists(fs::symlink_status("x.dta.new")));
    } else {
        // A failed write leaves x.dta as it was before, present or not, and does not remove the
        // directory in its way.
        EXPECT_EQ(dir.Exists("x.dta"), c.Existing);
        EXPECT_TRUE(fs::is_directory("x.dta.new"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    RecordFile, PlantedNewFile,
    ::testing::Values(PlantCase{"LinkOverARewrite", true, PlantCase::LinkToAFile, 0},
                      PlantCase{"LinkOverACreation", false, PlantCase::LinkToAFile, 0},
                      PlantCase{"DanglingLink", true, PlantCase::DanglingLink, 0},
                      PlantCase{"LeftoverFile", true, PlantCase::Leftover, 0},
                      PlantCase{"Directory", true, PlantCase::Directory, 5}),
    [](const ::testing::TestParamInfo<PlantCase>& info) { return std::string(info.param.Name); });

// Through a chain of relative links the rewrite lands on the last one's target, beside it,
// and takes its mode; the links stay as they were.
TEST(RecordFile, ARewriteFollowsLinksToTheFileAndKeepsItsMode) {
    TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directory("sub");
    dir.Write("sub/real", Bytes(4, 'o'));
    // Set by chmod so that the umask has no say in the mode to be kept.
    ASSERT_EQ(chmod("sub/real", 0640), 0);
    // A relative target counts from the link's own directory, so this names sub/real and not a
    // file beside x.dta.
    ASSERT_EQ(symlink("real", "sub/hop"), 0);
    ASSERT_EQ(symlink("sub/hop", "x.dta"), 0);
    Bytes fresh(6, 'n');
    ReplaceFileContents("x.dta", fresh.data(), fresh.size());
    EXPECT_EQ(fs::read_symlink("x.dta"), "sub/hop");
    EXPECT_EQ(fs::read_symlink("sub/hop"), "real");
    EXPECT_EQ(dir.Read("sub/real"), fresh);
    struct stat st {};
    ASSERT_EQ(stat("sub/real", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Only real and hop in sub, and only sub and x.dta above it: no temporary file is left in
    // either place.
    EXPECT_EQ(std::distance(fs::directory_iterator("sub"), {}), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);
}

// A link to a missing file is refused: the rewrite would create the file where it points.
TEST(RecordFile, ARewriteThroughALinkToNothingIsRefused) {
    TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directory("sub");
    ASSERT_EQ(symlink("sub/missing", "x.dta"), 0);
    Bytes fresh(6, 'n');
    EXPECT_EQ(ExitCodeOf([&] { ReplaceFileContents("x.dta", fresh.data(), fresh.size()); }), 5);
    EXPECT_TRUE(fs::is_empty("sub"));
    EXPECT_EQ(fs::read_symlink("x.dta"), "sub/missing");
}

struct DirectorySyncCase {
    const char* Name;
    FileFault::Call Call;
    // Error is the errno the chosen call fails with; Code is the run-time error expected from it,
    // 0 if the failure is to be passed over.
    int Error;
    int Code;
};

class DirectorySync : public ::testing::TestWithParam<DirectorySyncCase> {};

// A rename or removal that may not have reached the disk is a failure like any other;
// a file system that cannot sync directories at all has nothing to do for them.
TEST_P(DirectorySync, FailsLikeAFileSync) {
    const DirectorySyncCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directory("sub");
    dir.Write("sub/old.dta", Bytes(4, 'o'));
    dir.Write("sub/gone.dta", Bytes(4, 'g'));
    Bytes fresh(6, 'n');
    // A replacement, a creation and a removal each change the entries of sub. They work on
    // different files, so one that fails does not upset the next.
    const std::function<void()> operations[] = {
        [&] { ReplaceFileContents("sub/old.dta", fresh.data(), fresh.size()); },
        [&] { CreateFileContents("sub/made.dta", fresh.data(), fresh.size()); },
        [] { RemoveFile("sub/gone.dta"); },
    };
    for (const auto& operation : operations) {
        FileFault fault(c.Call, "sub", c.Error);
        EXPECT_EQ(ExitCodeOrZero(operation), c.Code);
    }
}

// EIO on the sync becomes 162. EINVAL is how a file system says it cannot sync a directory, so the
// operation succeeds. A directory that cannot be opened for syncing is not excused: EACCES becomes
// 5.
INSTANTIATE_TEST_SUITE_P(
    RecordFile, DirectorySync,
    ::testing::Values(DirectorySyncCase{"SyncFails", FileFault::Sync, EIO, 162},
                      DirectorySyncCase{"SyncNotSupported", FileFault::Sync, EINVAL, 0},
                      DirectorySyncCase{"OpenFails", FileFault::Open, EACCES, 5}),
    [](const ::testing::TestParamInfo<DirectorySyncCase>& info) {
        return std::string(info.param.Name);
    });

namespace {
// The replacements are plain function pointers and can carry no state, so the errno to fail with
// comes in, and the owner asked for goes out, through these two variables. Set both before the
// operation runs.
int CallError;
uid_t ChownedTo = 0;
int FailingChown(int, uid_t owner, gid_t) {
    ChownedTo = owner;
    errno = CallError;
    return -1;
}
int FailingChmod(int, mode_t) {
    errno = CallError;
    return -1;
}
ssize_t FailingReadLink(const char*, char*, size_t) {
    errno = CallError;
    return -1;
}
// A named function and not a lambda, because the test compares its address to know whether the
// owner should be checked.
void InstallChown(OsCallTable& calls) {
    calls.FChown = FailingChown;
}
} // namespace

struct IdentityCase {
    const char* Name;
    void (*Install)(OsCallTable& calls);
    int Error;
    int Code;
};

class RewriteIdentity : public ::testing::TestWithParam<IdentityCase> {};

// Giving the new file the old one's owner is for the superuser; anyone else's rewrite goes
// on with their own. Any other failure leaves the old file and no new one.
TEST_P(RewriteIdentity, FailuresEndTheRunWithTheOldFileKept) {
    const IdentityCase& c = GetParam();
    TempDir dir;
    dir.Write("x.dta", Bytes(4, 'o'));
    struct stat old {};
    ASSERT_EQ(stat("x.dta", &old), 0);
    Bytes fresh(6, 'n');
    OsCallTable saved = OsCalls;
    CallError = c.Error;
    // Seeded with a wrong owner, so the check below passes only if FChown was really called: with
    // a file of user 1000 this starts at 1001 and must end at 1000.
    ChownedTo = old.st_uid + 1;
    c.Install(OsCalls);
    int code = ExitCodeOrZero([&] { ReplaceFileContents("x.dta", fresh.data(), fresh.size()); });
    // The whole table goes back before the results are examined, whichever entry the case
    // replaced.
    OsCalls = saved;
    EXPECT_EQ(code, c.Code);
    EXPECT_EQ(dir.Read("x.dta"), c.Code == 0 ? fresh : Bytes(4, 'o'));
    // Whether the rewrite went through or failed, x.dta stands alone, with no x.dta.new beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    if (c.Install == InstallChown) {
        EXPECT_EQ(ChownedTo, old.st_uid);
    }
}

// Only EPERM from the owner change is passed over; EIO from the same call ends the run with 162,
// as it does for the mode. In the last case x.dta is an ordinary file, yet the rewrite still asks
// whether it is a link, and EACCES as the answer ends it with 5.
INSTANTIATE_TEST_SUITE_P(
    RecordFile, RewriteIdentity,
    ::testing::Values(
        IdentityCase{"OwnerNotPermitted", InstallChown, EPERM, 0},
        IdentityCase{"OwnerFails", InstallChown, EIO, 162},
        IdentityCase{"ModeFails", [](OsCallTable& t) { t.FChmod = FailingChmod; }, EIO, 162},
        IdentityCase{"LinkUnreadable", [](OsCallTable& t) { t.ReadLink = FailingReadLink; }, EACCES,
                     5}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) {
        return std::string(info.param.Name);
    });
