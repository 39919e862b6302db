// Data directories for the report tests: entries with their dates, definitions, and the
// keys that run a report from the register.
#pragma once

#include "register/register_files.h"
#include "settings/settings.h"
#include "support/scripted_run.h"

#include <string>
#include <vector>

struct Definition {
    std::string Family;
    std::string Code;
    std::string Text;
};
// The definition a new expense file starts with.
inline const Definition Undefined = {"", "", " Undefined "};

// A register of these entries whose expense file holds these definitions, in this order.
inline void WriteReportData(const TempDir& dir, const std::vector<EntryRec>& entries,
                            const std::vector<Definition>& definitions) {
    WriteRegister(dir, entries);
    dir.Write("qmxEXPEN.DTA", {});
    for (const Definition& d : definitions)
        AddExpenseDefinition(dir, d.Family.c_str(), d.Code.c_str(), d.Text.c_str());
}

// Replaces the page layout of the settings file.
inline void WritePageLayout(const TempDir& dir, int pageLength, int topMargin, int bottomMargin,
                            int leftMargin) {
    UserSettings s = DefaultSettings();
    s.PageLength.Set(pageLength);
    s.TopMargin.Set(topMargin);
    s.BottomMargin.Set(bottomMargin);
    s.LeftMargin.Set(leftMargin);
    dir.Write("qmxUSERS.DTA", BytesOf(s));
}

// F4, both dates typed over (six digits each), the kind key ("t" or "d") and the
// device key ("s", "p" or "d"), each field left with Return, then F10 from the device
// field.
inline std::string ReportKeys(const std::string& start, const std::string& end,
                              const std::string& kind, const std::string& device) {
    return "{F4}" + start + "{Enter}" + end + "{Enter}" + kind + "{Enter}" + device + "{F10}";
}

// The lines joined as a report writes them.
inline std::string ReportText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline std::string TextOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline void WriteAccountName(const TempDir& dir, const std::string& name) {
    AccountRec account = ReadAccount(dir);
    account.AccountName.Set(name);
    dir.Write("qmxACCTS.DTA", BytesOf(account));
}

// The report's lines, split at their line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A register whose 1988 totals exercise the range's edges, deposits and expenses by
// definition, an empty code, an unknown code, deleted and assign entries and three
// families; SampleTotals is that report.
inline void WriteSampleRegister(const TempDir& dir) {
    WriteReportData(
        dir,
        {
            MakeEntry(
                {.Item = "1001", .Date = "12-31-88", .Cents = 2500, .Code = "GAS"}), // last day: in
            MakeEntry({.Item = "1002",
                       .Date = "01-01-89",
                       .Cents = 9900,
                       .Code = "GAS"}), // a day after: out
            MakeEntry(
                {.Item = "Deposit ", .Date = "06-01-88", .Cents = 100000}), // empty code: Undefined
            MakeEntry({.Item = "Deposit ",
                       .Date = "07-01-88",
                       .Cents = 5000,
                       .Code = "XYZ"}), // no such code
            MakeEntry({.Item = "*1003",
                       .Date = "05-05-88",
                       .Cents = 1234,
                       .Code = "FOOD"}), // deleted: nowhere
            MakeEntry({.Item = "Assign  ", .Date = "03-03-88", .Cents = 4321, .Code = "FOOD"}),
            MakeEntry({.Item = "Service ",
                       .Date = "12-31-87",
                       .Cents = 700,
                       .Code = "REP"}), // a day before: out
            MakeEntry({.Item = "Machine ",
                       .Date = "01-01-88",
                       .Cents = 2000,
                       .Code = "FOOD"}), // first day: in
            MakeEntry({.Item = "1004", .Date = "02-02-88", .Cents = 1500}),
            MakeEntry({.Item = "1005",
                       .Date = "04-04-88",
                       .Cents = 800,
                       .Code = "food"}), // codes match exactly
        },
        {Undefined,
         {"HOME", "FOOD", "Groceries"},
         {"AUTO", "REP", "Repairs"},
         {"AUTO", "GAS", "Gasoline"}});
}

inline std::vector<std::string> SampleTotals() {
    return {
        "",
        "",
        "",
        "                                    Checking",
        "",
        "                      Totals for 01-01-88 through 12-31-88       Page  1",
        "",
        "       Category                       Deposits    -Expenses          Net",
        "       -----------------------------------------------------------------",
        "        Undefined                     1,000.00        15.00       985.00",
        "                                   -----------  -----------  -----------",
        "                                      1,000.00        15.00       985.00",
        "                                   -----------  -----------  -----------",
        "",
        "       Gasoline                           0.00        25.00       25.00-",
        "       Repairs                            0.00         0.00         0.00",
        "                                   -----------  -----------  -----------",
        "                             AUTO         0.00        25.00       25.00-",
        "                                   -----------  -----------  -----------",
        "",
        "       Groceries                          0.00        63.21       63.21-",
        "                                   -----------  -----------  -----------",
        "                             HOME         0.00        63.21       63.21-",
        "                                   -----------  -----------  -----------",
        "",
        "       Unknown definitions               50.00         8.00        42.00",
        "",
        "                                   -----------  -----------  -----------",
        "                           Totals     1,050.00       111.21       938.79",
        "                                   ===========  ===========  ===========",
    };
}
