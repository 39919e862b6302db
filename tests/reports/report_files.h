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

inline EntryRec Dated(const std::string& item, const std::string& date, double cents,
                      const std::string& code, const std::string& description = "",
                      uint8_t cleared = ' ') {
    EntryRec e = MakeEntry(item, cents, code, description, cleared);
    e.Date.Set(date);
    return e;
}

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
    WriteReportData(dir,
                    {
                        Dated("1001", "12-31-88", 2500, "GAS"),     // last day: in
                        Dated("1002", "01-01-89", 9900, "GAS"),     // a day after: out
                        Dated("Deposit ", "06-01-88", 100000, ""),  // empty code: Undefined
                        Dated("Deposit ", "07-01-88", 5000, "XYZ"), // no such code
                        Dated("*1003", "05-05-88", 1234, "FOOD"),   // deleted: nowhere
                        Dated("Assign  ", "03-03-88", 4321, "FOOD"),
                        Dated("Service ", "12-31-87", 700, "REP"),   // a day before: out
                        Dated("Machine ", "01-01-88", 2000, "FOOD"), // first day: in
                        Dated("1004", "02-02-88", 1500, ""),
                        Dated("1005", "04-04-88", 800, "food"), // codes match exactly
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
