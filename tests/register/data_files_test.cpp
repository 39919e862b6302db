// The data files through whole runs: a directory standing in for one, what a write that
// died left beside them, and rewrites that keep a file's mode, its link and its last bytes.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "settings/settings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const char* const DataFiles[] = {"qmxUSERS.DTA", "qmxEXPEN.DTA", "qmxACCTS.DTA", "qmxENTRY.DTA",
                                 "qmxINTENT.DTA"};

std::string FilePart(const ::testing::TestParamInfo<const char*>& info) {
    return std::string(info.param).substr(3, 5);
}

// Everything under the directory, kind and bytes, by its path inside it.
std::map<std::string, Bytes> Tree(const TempDir& dir) {
    std::map<std::string, Bytes> tree;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path())) {
        std::string name = fs::relative(e.path(), dir.Path());
        tree[name] = e.is_regular_file() ? dir.Read(name) : Bytes{'D'};
    }
    return tree;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

void ExpectNoNewFiles(const TempDir& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().string().find(".new"), std::string::npos) << e.path();
}
} // namespace

class DirectoryInPlace : public ::testing::TestWithParam<const char*> {};

// Offering to start a new file where a directory stands could only fail at the rename.
TEST_P(DirectoryInPlace, EndsTheRunAtOnce) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})});
    fs::remove(GetParam());
    fs::create_directory(GetParam());
    std::map<std::string, Bytes> before = Tree(dir);
    RunOutcome run = RunScript("yyyy");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 5);
    EXPECT_NE(run.Message.find(std::string(GetParam()) + " (a directory)"), std::string::npos)
        << run.Message;
    EXPECT_EQ(Tree(dir), before);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, DirectoryInPlace, ::testing::ValuesIn(DataFiles), FilePart);

class LinkToNothingInPlace : public ::testing::TestWithParam<const char*> {};

// A file created where such a link points would be outside the directory.
TEST_P(LinkToNothingInPlace, EndsTheRunAtOnce) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})});
    fs::remove(GetParam());
    fs::create_directory("elsewhere");
    fs::create_symlink(std::string("elsewhere/") + GetParam(), GetParam());
    RunOutcome run = RunScript("yyyy{Enter}{Enter}x{Enter}{Enter}{Enter}{Enter}");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 5);
    EXPECT_NE(run.Message.find(std::string(GetParam()) + " (a link to a missing file)"),
              std::string::npos)
        << run.Message;
    EXPECT_TRUE(fs::is_empty("elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, LinkToNothingInPlace, ::testing::ValuesIn(DataFiles), FilePart);

// A kill between writing NAME.new and renaming it leaves the new file behind; so does
// anyone who plants one. The start removes them, links without following them, and leaves
// what is neither a file nor a link, and other names, alone.
TEST(DataFiles, TheStartRemovesLeftoverNewFilesOfItsOwnNames) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})});
    fs::create_directory("data");
    for (const char* name : {"qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA"})
        fs::rename(name, std::string("data/") + name);
    UserSettings settings = DefaultSettings();
    settings.DataPath.Set("data\\");
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    dir.Write("victim.txt", Bytes(5, 'v'));
    ASSERT_EQ(symlink("../victim.txt", "data/qmxENTRY.DTA.new"), 0);
    dir.Write("data/QMXEXPEN.DTA.NEW", Bytes(3, 1));
    dir.Write("data/qmxintent.dta.new", Bytes(3, 2));
    dir.Write("data/qmxENTRY.DTA~.new", Bytes(3, 5));
    dir.Write("qmxUSERS.DTA.new", Bytes(3, 3));
    fs::create_directory("data/qmxACCTS.DTA.new");
    dir.Write("data/notes.new", Bytes(3, 4));
    // What a qmxconv killed while it copied a backup leaves, beside the backups themselves.
    dir.Write("data/qmxentry.dta.~1~", Bytes(3, 5));
    dir.Write("data/qmxentry.dta.~2~.new", Bytes(3, 6));
    ASSERT_EQ(symlink("../victim.txt", "data/QMXACCTS.DTA.~12~.NEW"), 0);
    dir.Write("data/qmxentry.dta.~x~.new", Bytes(3, 7));

    RunOutcome run = RunScript("");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_FALSE(fs::exists(fs::symlink_status("data/qmxENTRY.DTA.new")));
    EXPECT_FALSE(dir.Exists("data/QMXEXPEN.DTA.NEW"));
    EXPECT_FALSE(dir.Exists("data/qmxintent.dta.new"));
    EXPECT_FALSE(dir.Exists("data/qmxENTRY.DTA~.new"));
    EXPECT_FALSE(dir.Exists("qmxUSERS.DTA.new"));
    EXPECT_EQ(dir.Read("victim.txt"), Bytes(5, 'v'));
    EXPECT_TRUE(fs::is_directory("data/qmxACCTS.DTA.new"));
    EXPECT_TRUE(dir.Exists("data/notes.new"));
    EXPECT_TRUE(dir.Exists("data/qmxentry.dta.~1~"));
    EXPECT_FALSE(dir.Exists("data/qmxentry.dta.~2~.new"));
    EXPECT_FALSE(fs::exists(fs::symlink_status("data/QMXACCTS.DTA.~12~.NEW")));
    EXPECT_TRUE(dir.Exists("data/qmxentry.dta.~x~.new"));
}

struct RewriteCase {
    const char* Name;
    const char* Keys;
    const char* File;
};

const RewriteCase Rewrites[] = {
    {"ReconcileF10", "{Up}{F2}{F10}", "qmxENTRY.DTA"},
    {"EntrySort", "{Up}{F9}", "qmxENTRY.DTA"},
    {"SetupSave", "{F7}{F10}", "qmxUSERS.DTA"},
    {"CategorySave", "{F6}{Right}{Esc}{F10}", "qmxEXPEN.DTA"},
};

std::string RewriteName(const ::testing::TestParamInfo<RewriteCase>& info) {
    return info.param.Name;
}

class Rewrite : public ::testing::TestWithParam<RewriteCase> {};

// A register kept private stays private after it is written anew.
TEST_P(Rewrite, KeepsTheFilesMode) {
    const RewriteCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500}),
                        MakeEntry({.Item = "Deposit ", .Cents = 20000})});
    ASSERT_EQ(chmod(c.File, 0600), 0);
    ino_t before = InodeOf(c.File);
    RunOutcome run = RunScript(c.Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_NE(InodeOf(c.File), before) << "not rewritten";
    EXPECT_EQ(ModeOf(c.File), 0600u);
    ExpectNoNewFiles(dir);
}

// A data file kept elsewhere through a link: the file there takes the new content and the
// link stays.
TEST_P(Rewrite, LandsOnTheTargetOfALink) {
    const RewriteCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500}),
                        MakeEntry({.Item = "Deposit ", .Cents = 20000})});
    fs::create_directory("elsewhere");
    std::string target = std::string("elsewhere/") + c.File;
    fs::rename(c.File, target);
    ASSERT_EQ(symlink(target.c_str(), c.File), 0);
    ino_t before = InodeOf(target);
    RunOutcome run = RunScript(c.Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    ASSERT_TRUE(fs::is_symlink(c.File));
    EXPECT_EQ(fs::read_symlink(c.File), target);
    EXPECT_NE(InodeOf(target), before) << "not rewritten";
    ExpectNoNewFiles(dir);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, Rewrite, ::testing::ValuesIn(Rewrites), RewriteName);

class EntryRewrite : public ::testing::TestWithParam<RewriteCase> {};

// A partial record at the end of the register is no entry, but it stays until the next
// new entry overwrites it.
TEST_P(EntryRewrite, KeepsTheBytesPastTheLastWholeRecord) {
    TempDir dir;
    std::vector<EntryRec> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back(MakeEntry({.Item = std::to_string(100 + i), .Cents = 100.0 * (i + 1)}));
    WriteRegister(dir, entries);
    Bytes file = EntryFileOf(entries);
    Bytes tail = {'p', 'a', 'r', 't', 'i', 'a', 'l'};
    file.insert(file.end(), tail.begin(), tail.end());
    dir.Write("qmxENTRY.DTA", file);
    ASSERT_EQ(file.size(), 481u);
    ino_t before = InodeOf("qmxENTRY.DTA");
    RunOutcome run = RunScript(GetParam().Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_NE(InodeOf("qmxENTRY.DTA"), before) << "not rewritten";
    Bytes now = dir.Read("qmxENTRY.DTA");
    ASSERT_EQ(now.size(), 481u);
    EXPECT_EQ(Bytes(now.end() - 7, now.end()), tail);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, EntryRewrite, ::testing::ValuesIn(Rewrites, Rewrites + 2),
                         RewriteName);
