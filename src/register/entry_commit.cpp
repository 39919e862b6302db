// The entry change and its account change, through the data directory's intent file.
#include "register/entry_commit.h"

#include "records/change_intent.h"
#include "records/record_file.h"
#include "register/account.h"
#include "register/entry_file.h"
#include "screen/prompt.h"

void WriteEntryAndAccount(int n) {
    std::string dir = Settings.DataPath.Text();
    WriteChangeIntent(dir, n, EntryBuffer, Account);
    WriteEntry(n);
    SaveAccount();
    RemoveFile(IntentFileName(dir));
}

void CompletePendingChange() {
    SettlePendingIntent(Settings.DataPath.Text());
}
