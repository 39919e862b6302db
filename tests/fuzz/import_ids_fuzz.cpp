// Fuzzes the reader of the record of imported transactions: what it reads writes back as a
// text that reads the same.
#include "fuzz_run.h"

#include "folder/data_folder.h"
#include "import/import_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ImportRecord record = ParseImportRecord(text, "qmxIMPORT.DTA");
        if (ParseImportRecord(ImportRecordText(record), "qmxIMPORT.DTA") != record)
            __builtin_trap();
    } catch (const FolderFailure&) {
    }
    return 0;
}
