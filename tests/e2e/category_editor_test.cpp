// The category editor in a real terminal: its window over the register, a definition
// inserted and saved with F10, and the expense file on disk byte for byte at that moment.
#include "e2e/tmux_harness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
using Bytes = std::vector<unsigned char>;

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A length-prefixed string of capacity n as stored: length, text, zero padding.
void PutString(Bytes& out, const std::string& text, size_t capacity) {
    out.push_back(static_cast<unsigned char>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), capacity - text.size(), 0);
}

// One 43-byte expense definition: reserved byte, family, code, text, four reserved bytes.
Bytes Definition(const std::string& code, const std::string& family, const std::string& text) {
    Bytes out(1, 0);
    PutString(out, family, 5);
    PutString(out, code, 5);
    PutString(out, text, 25);
    out.insert(out.end(), 4, 0);
    return out;
}

// Default settings (empty paths, printer 1, colours 7 on 0, sound on, 2, 62, 80, 7, 3, 6),
// an account "Checking" at zero, an empty register and the " Undefined " definition.
void WriteDataDirectory(const std::string& dir) {
    Bytes settings(100, 0);
    settings[31] = 1;
    for (int pair = 0; pair < 6; ++pair)
        settings[size_t(63 + 4 * pair)] = 7;
    settings[87] = 1;
    const int words[] = {2, 62, 80, 7, 3, 6};
    for (int i = 0; i < 6; ++i)
        settings[size_t(88 + 2 * i)] = static_cast<unsigned char>(words[i]);
    WriteBytes(dir + "/qmxUSERS.DTA", settings);

    Bytes account;
    PutString(account, "Checking", 37);
    account.insert(account.end(), 20, 0);
    WriteBytes(dir + "/qmxACCTS.DTA", account);
    WriteBytes(dir + "/qmxENTRY.DTA", {});
    WriteBytes(dir + "/qmxEXPEN.DTA", Definition("", "", " Undefined "));
}

std::string Rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A list row inside the window's single side lines, 40 cells wide.
std::string ListRow(const std::string& text) {
    return "│" + text + std::string(40 - text.size(), ' ') + "│";
}
} // namespace

TEST(CategoryEditor, InsertsADefinitionAndSavesItWithF10) {
    TempDir work;
    WriteDataDirectory(work.Path);
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();

    qmx.SendKeys("{F6}");
    ASSERT_TRUE(qmx.WaitForText("Expense Definitions")) << qmx.Screen();
    std::vector<std::string> rows = qmx.Capture();
    EXPECT_EQ(RowCells(rows[2], 18, 42),
              "╒" + Rep("═", 10) + "Expense Definitions" + Rep("═", 11) + "╕");
    EXPECT_EQ(RowCells(rows[3], 18, 42), ListRow(std::string(14, ' ') + " Undefined "));
    EXPECT_EQ(RowCells(rows[4], 18, 42), ListRow(""));
    EXPECT_EQ(RowCells(rows[18], 18, 42), "╘" + Rep("═", 40) + "╛");
    EXPECT_EQ(qmx.PaneFormat("#{cursor_x},#{cursor_y}"), "19,3");

    qmx.SendKeys("{Ins}");
    ASSERT_TRUE(qmx.WaitForText("Enter an ID code that is unique from all others")) << qmx.Screen();
    qmx.SendKeys("food{Enter}home{Enter}Groceries{Enter}");
    ASSERT_TRUE(qmx.WaitForText(ListRow("FOOD   HOME   Groceries"))) << qmx.Screen();
    rows = qmx.Capture();
    EXPECT_EQ(RowCells(rows[4], 18, 42), ListRow(std::string(14, ' ') + " Undefined "));
    // Nothing is written before the window is left with F10.
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxEXPEN.DTA"), Definition("", "", " Undefined "));

    qmx.SendKeys("{F10}");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    EXPECT_EQ(RowCells(qmx.Capture()[3], 18, 42), std::string(42, ' ')); // the window is gone
    Bytes expected = Definition("FOOD", "HOME", "Groceries");
    Bytes undefined = Definition("", "", " Undefined ");
    expected.insert(expected.end(), undefined.begin(), undefined.end());
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxEXPEN.DTA"), expected);

    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxEXPEN.DTA"), expected);
}
