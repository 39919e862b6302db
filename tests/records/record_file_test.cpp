// Record files: whole records only, bytes kept, DOS error numbers, names without case.
#include "records/record_file.h"

#include "platform/files.h"
#include "records/records.h"
#include "support/scripted_run.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
int ExitCodeOf(const std::function<void()>& body) {
    RunOutcome outcome = RunScript("", body);
    EXPECT_TRUE(outcome.Ended);
    EXPECT_NE(outcome.Message.find("Runtime error " + std::to_string(outcome.ExitCode)),
              std::string::npos)
        << outcome.Message;
    return outcome.ExitCode;
}
} // namespace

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
    auto saved = OsCalls.PWrite;
    OsCalls.PWrite = [](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    uint8_t b[10] = {};
    int code = ExitCodeOf([&] { WriteRecord(f, 0, b); });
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

TEST(RecordFile, RenameOntoAnExistingNameIsRefused) {
    TempDir dir;
    dir.Write("a.dta", {1});
    dir.Write("B.DTA", {2});
    EXPECT_EQ(ExitCodeOf([] { RenameFile("a.dta", "b.dta"); }), 5);
    EXPECT_EQ(dir.Read("B.DTA"), Bytes{2});
    RenameFile("a.dta", "c.dta");
    EXPECT_EQ(dir.Read("c.dta"), Bytes{1});
}

TEST(RecordFile, ReplacingContentsLeavesOnlyTheNewFile) {
    TempDir dir;
    dir.Write("QMXUSERS.DTA", Bytes(150, 9));
    Bytes fresh(100, 3);
    ReplaceFileContents("qmxUSERS.DTA", fresh.data(), fresh.size());
    EXPECT_EQ(dir.Read("QMXUSERS.DTA"), fresh);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}
