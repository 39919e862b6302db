// Writing the CSV table of a register.
#include "export/csv_table.h"

#include "export/export_entries.h"
#include "platform/cp437.h"

#include <vector>

// Builds the whole table in one string, so an ExportFailure thrown by ExportedEntries for a later
// folder leaves the caller no partial table. AssetAccounts sees the folders together and answers
// in their order, which is why its result and the folders share the index i. Per folder,
// ExportedEntries must run before OpeningOf, which works the opening balance back from those
// entries and skips the deleted ones among them.
std::string CsvTable(const std::vector<DataFolder>& folders, const CalendarDate& today) {
    std::string out = "date,kind,check number,description,code,family,definition,amount,cleared,"
                      "deleted,account,category\r\n";
    std::vector<std::string> accounts = AssetAccounts(folders);
    for (size_t i = 0; i < folders.size(); ++i) {
        const DataFolder& folder = folders[i];
        // Quoted here once and joined with its leading comma; putting it through the field loop
        // below would quote it a second time.
        std::string account = "," + CsvField(accounts[i]);
        std::vector<ExportedEntry> entries = ExportedEntries(folder, true);
        // The opening row, as the journal opens, so that the rows a reader keeps (not deleted,
        // no assignment) sum to the book balance.
        OpeningBalance opening = OpeningOf(folder, entries, today);
        out += IsoDate(opening.Date) + ",opening,,Opening balance,,,," + CentsText(opening.Cents) +
               ",true,false" + account + "," + CsvField(OpeningAccount) + "\r\n";
        for (const ExportedEntry& e : entries) {
            std::string family, definition;
            if (e.Definition) {
                family = Cp437ToUtf8(e.Definition->Family.Text());
                definition = Cp437ToUtf8(e.Definition->Definition.Text());
            }
            // Ten columns in header order; the account and the category after them make the
            // header's twelve.
            std::vector<std::string> fields = {IsoDate(e.Date),
                                               KindName(e.Kind),
                                               e.CheckNumber,
                                               e.Description,
                                               e.Code,
                                               family,
                                               definition,
                                               CentsText(SignedCents(e)),
                                               e.Cleared ? "true" : "false",
                                               e.Deleted ? "true" : "false"};
            for (size_t f = 0; f < fields.size(); ++f)
                out += (f ? "," : "") + CsvField(fields[f]);
            out += account + "," + CsvField(CategoryAccount(e)) + "\r\n";
        }
    }
    return out;
}
