// DOS names to host paths: "~/" for the home directory, letter case matched on disk.
#include "platform/files.h"
#include "support/scripted_run.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
