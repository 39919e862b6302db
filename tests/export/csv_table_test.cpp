// The CSV table: every entry with its kind, texts quoted where a reader would split them,
// signed amounts, and dates a reader cannot misread.
#include "export/csv_table.h"
#include "export/export_entries.h"
#include "export/export_files.h"

#include <gtest/gtest.h>

// Rows keep the file's order, so the 2000 deposit stands before the 1999 check, and the opening
// balance comes first.
TEST(CsvTable, OneLinePerEntryDeletedOnesIncluded) {
    TempDir dir;
    // Entry fields are item, date, cents, code, description and cleared; the second list gives
    // family, code and definition. The leading "*" marks a deleted entry and is left out of the
    // exported check number.
    WriteDataFolder(
        dir,
        {
            {"1001", "03-02-88", 2500, "FOOD", "Grocer, \"best\"", true},
            {"Deposit ", "01-01-00", 100000, "", "  Salary", false},
            {"*1002", "12-31-99", 999, "GAS", "gone\r\n", false},
            {"Assign  ", "03-05-88", -1200, "NONE", "Budget", true},
        },
        {{"", "", " Undefined "}, {"HOME", "FOOD", "Groceries"}, {"AUTO", "GAS", "Gas"}});
    // Checks and assigns change sign: 2500 cents become -25.00, and -1200 become 12.00. A comma, a
    // quote or outer spaces force quoting, with inner quotes doubled. CR and LF come out as the
    // glyphs ♪ and ◙, so they cannot break a row. NONE matches no definition, hence the empty
    // family and Expenses:Unknown.
    EXPECT_EQ(
        CsvTable({ReadDataFolder(dir.Path())}, {2026, 1, 1}),
        "date,kind,check "
        "number,description,code,family,definition,amount,cleared,deleted,account,category\r\n"
        "1988-03-01,opening,,Opening balance,,,,0.00,true,false,Assets:Checking,Equity:Opening "
        "Balances\r\n"
        "1988-03-02,check,1001,\"Grocer, "
        "\"\"best\"\"\",FOOD,HOME,Groceries,-25.00,true,false,Assets:Checking,Expenses:HOME:"
        "Groceries\r\n"
        "2000-01-01,deposit,,\"  Salary\",,,\" Undefined "
        "\",1000.00,false,false,Assets:Checking,Income:(no family):Undefined\r\n"
        "1999-12-31,check,1002,gone♪◙,GAS,AUTO,Gas,-9.99,false,true,Assets:Checking,Expenses:AUTO:"
        "Gas\r\n"
        "1988-03-05,assign,,Budget,NONE,,,12.00,true,false,Assets:Checking,Expenses:Unknown\r\n");
}

// 1988 is a leap year, so 02-30-88 falls back to February 29, not 28.
TEST(CsvTable, ADayItsMonthDoesNotHaveIsExportedOnTheMonthsLastDayWithAWarning) {
    TempDir dir;
    WriteDataFolder(dir,
                    {{"1001", "03-02-88", 2500, "", "fine", false},
                     {"*1002", "02-30-88", 999, "", "Rent", false},
                     {"1003", "04-31-00", 100, "", "April", false}},
                    {});
    DataFolder folder = ReadDataFolder(dir.Path());
    std::string csv = CsvTable({folder}, {2026, 1, 1});
    EXPECT_NE(csv.find("1988-02-29,check,1002,Rent,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("2000-04-30,check,1003,April,"), std::string::npos) << csv;
    // Entry numbers count from 1 in file order, deleted entries included, and the warning quotes
    // the date as stored.
    EXPECT_EQ(DateWarnings(folder, true),
              (std::vector<std::string>{
                  "entry 2 (\"Rent\") has the date \"02-30-88\", which its month does not have; "
                  "it is exported on 1988-02-29",
                  "entry 3 (\"April\") has the date \"04-31-00\", which its month does not have; "
                  "it is exported on 2000-04-30"}));
    // The journal, without the deleted entry, warns of its own entries only.
    EXPECT_EQ(DateWarnings(folder, false).size(), 1u);
    // No month at all is still no date to export.
    WriteDataFolder(dir, {{"1001", "13-02-88", 2500, "", "fine", false}}, {});
    // Month 13 has no last day to fall back on. The read sits inside the macro too, so a throw
    // from either call passes.
    EXPECT_THROW(CsvTable({ReadDataFolder(dir.Path())}, {2026, 1, 1}), ExportFailure);
}
