// DOS names to host paths: "~/" for the home directory, letter case matched on disk.
#include "platform/files.h"
#include "support/scripted_run.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

// qmx's names are code page 437; the system's are the locale's. "\x81" is ü, "\xB3" │.
TEST(HostPath, NamesAreSpelledInTheLocalesEncoding) {
    const struct {
        NameCoding Coding;
        const char* Name;
        const char* Spelled;
    } cases[] = {
        {NameCoding::Utf8, "B\x81ro.txt",
         "B\xC3\xBC"
         "ro.txt"},
        {NameCoding::Utf8,
         "a\xB3"
         "b",
         "a\xE2\x94\x82"
         "b"},
        {NameCoding::Latin1, "B\x81ro.txt",
         "B\xFC"
         "ro.txt"},
        {NameCoding::Latin1,
         "a\xB3"
         "b",
         "a\xB3"
         "b"}, // no such character in Latin-1
        {NameCoding::System,
         "B\xC3\xBC"
         "ro.txt",
         "B\xC3\xBC"
         "ro.txt"},
        {NameCoding::Utf8, "plain/ASCII.TXT", "plain/ASCII.TXT"},
    };
    for (const auto& c : cases) {
        FileNameCoding = c.Coding;
        EXPECT_EQ(SystemSpelling(c.Name), c.Spelled) << c.Name;
        EXPECT_EQ(HostPath(c.Name), c.Spelled) << c.Name;
    }
}

TEST(HostPath, ATildeAtTheStartIsTheHomeDirectory) {
    TempDir home;
    ASSERT_EQ(mkdir((home.Path() + "/Books").c_str(), 0755), 0);
    std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.Path().c_str(), 1);
    const struct {
        const char* Name;
        std::string Path;
    } cases[] = {
        {"~/books/qmxENTRY.DTA", home.Path() + "/Books/qmxENTRY.DTA"},
        {"~\\BOOKS\\qmxENTRY.DTA", home.Path() + "/Books/qmxENTRY.DTA"},
        {"~/", home.Path()},
        {"~books", "~books"}, // another user's home is not looked up
        {"a~/b", "a~/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostPath(c.Name), c.Path) << c.Name;
    setenv("HOME", saved.c_str(), 1);
}
