// The CSV table: every entry with its kind, texts quoted where a reader would split them,
// signed amounts, and dates a reader cannot misread.
#include "export/csv_table.h"
#include "export/export_entries.h"
#include "export/export_files.h"

#include <gtest/gtest.h>

TEST(CsvTable, OneLinePerEntryDeletedOnesIncluded) {
    TempDir dir;
    WriteDataFolder(
        dir,
        {
            {"1001", "03-02-88", 2500, "FOOD", "Grocer, \"best\"", true},
            {"Deposit ", "01-01-00", 100000, "", "  Salary", false},
            {"*1002", "12-31-99", 999, "GAS", "gone\r\n", false},
            {"Assign  ", "03-05-88", -1200, "NONE", "Budget", true},
        },
        {{"", "", " Undefined "}, {"HOME", "FOOD", "Groceries"}, {"AUTO", "GAS", "Gas"}});
    EXPECT_EQ(
        CsvTable(ReadDataFolder(dir.Path())),
        "date,kind,check number,description,code,family,definition,amount,cleared,deleted\r\n"
        "1988-03-02,check,1001,\"Grocer, \"\"best\"\"\",FOOD,HOME,Groceries,-25.00,true,false\r\n"
        "2000-01-01,deposit,,\"  Salary\",,,\" Undefined \",1000.00,false,false\r\n"
        "1999-12-31,check,1002,gone♪◙,GAS,AUTO,Gas,-9.99,false,true\r\n"
        "1988-03-05,assign,,Budget,NONE,,,12.00,true,false\r\n");
}

TEST(CsvTable, AnEntryThatIsNoCalendarDayStopsTheExportNamingIt) {
    TempDir dir;
    WriteDataFolder(dir,
                    {{"1001", "03-02-88", 2500, "", "fine", false},
                     {"*1002", "02-30-88", 999, "", "Rent", false}},
                    {});
    try {
        CsvTable(ReadDataFolder(dir.Path()));
        ADD_FAILURE() << "no failure";
    } catch (const ExportFailure& failure) {
        EXPECT_EQ(failure.Message, "entry 2 (\"Rent\") has the date \"02-30-88\", which is not a "
                                   "day of the calendar; correct it in qmx and export again");
    }
}
