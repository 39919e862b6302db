// Fuzzes the rules reader, each pattern read then searched in a payee.
#include "fuzz_run.h"

#include "import/statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshDirectory();
    WriteFile("rules.toml", std::string(reinterpret_cast<const char*>(data), size));
    try {
        ImportRules rules = ReadImportRules("rules.toml");
        for (const MatchRule& rule : rules.Match) {
            RuleFits(rule, "POS 1234 SHELL OIL \xC3\xA9 \xFF");
            if (rule.Code.size() > 5 || rule.Description.size() > 35) __builtin_trap();
        }
    } catch (const StatementFailure&) {
    }
    return 0;
}
