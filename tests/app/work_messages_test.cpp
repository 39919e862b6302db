// A message that announces work (a sort, a file written, a report) is on the terminal before
// the work starts, not only when the program next waits for a key.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// True when some presentation showed text on screen row 25.
bool PresentedOnThePromptLine(const std::string& text) {
    return std::any_of(ScriptPresented.begin(), ScriptPresented.end(), [&](const std::string& s) {
        return s.substr(24 * 80).find(text) != std::string::npos;
    });
}

// True when some presentation showed text anywhere.
bool Presented(const std::string& text) {
    return std::any_of(ScriptPresented.begin(), ScriptPresented.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
}
} // namespace

TEST(WorkMessages, AreShownBeforeTheWork) {
    const struct {
        const char* Keys;
        const char* Message;
        bool PromptLine;
    } cases[] = {
        {"{Up}{F9}", "Sorting entries..", true},
        {"{Up}{F9}", "Writing Sorted file to disk..", true},
        {"{Up}{F2}", "Sorting 2 records..", false},
        {"{F4}{F10}", "Preparing report..", true},
        {"{F4}{Tab}{Tab}{Tab}d{F10}", "Writing disk file REPORT.TXT", true},
        {"{F6}{F9}1", "Sorting..", false},
        {"{F6}{F9}1{F10}", " Writing Expense File to disk", false},
        {"{F10}", "W A I T", true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteRegister(
            dir,
            {MakeEntry({.Item = "1002", .Cents = 500}), MakeEntry({.Item = "1001", .Cents = 700})},
            1003);
        ScriptPresented.clear();
        ScriptKeepPresented = true;
        RunScript(c.Keys);
        ScriptKeepPresented = false;
        EXPECT_TRUE(c.PromptLine ? PresentedOnThePromptLine(c.Message) : Presented(c.Message))
            << c.Keys << ": " << c.Message;
    }
}
