// Fuzzes the CSV reader: by the fixed rules of every key, or by rules read from the input.
#include "fuzz_run.h"
#include "records/records.h"

#include "import/statement.h"

namespace {
// The first byte chooses among the keys a rules file may give.
CsvRules FixedRules(uint8_t choice) {
    CsvRules rules;
    rules.Skip = choice & 1;
    rules.Separator = choice & 2 ? ';' : ',';
    rules.DecimalMark = choice & 4 ? ',' : '.';
    rules.Date = 1;
    rules.DateFormat = choice & 8 ? "%d.%m.%Y" : "%m/%d/%Y";
    rules.Description = 2;
    if (choice & 16) {
        rules.Debit = 3;
        rules.Credit = 4;
    } else {
        rules.Amount = 3;
        rules.Direction = 4;
        rules.Out = {"DR", "AF"};
    }
    rules.Check = 5;
    rules.Balance = choice & 32 ? 6 : 0;
    rules.Negate = choice & 64;
    return rules;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FreshDirectory();
    FuzzInput input{data + 1, size - 1};
    CsvRules rules = FixedRules(data[0]);
    // With the top bit, the rules are the input's first chunk.
    if (data[0] & 128) {
        bool present = false;
        WriteFile("rules.toml", input.Chunk(&present));
        try {
            ImportRules read = ReadImportRules("rules.toml");
            if (!read.Csv) return 0;
            rules = *read.Csv;
        } catch (const StatementFailure&) {
            return 0;
        }
    }
    WriteFile("bank.csv", std::string(reinterpret_cast<const char*>(input.Data), input.Size));
    try {
        Statement statement = ReadCsvStatement("bank.csv", rules);
        if (statement.Lines.size() > size_t(MaxEntries)) __builtin_trap();
    } catch (const StatementFailure&) {
    }
    return 0;
}
