// Opening, creating, reading and writing the entry file.
#include "register/entry_file.h"

#include "register/register_screen.h"
#include "register/session.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cctype>

RecordFile EntryFile;
int16_t EntryCount = 0;
int16_t CurrentEntry = -1;
EntryRec EntryBuffer;
LStr<8> Today;

std::string EntryFileName() {
    return (Settings.DataPath.Text() + "qmxENTRY.DTA").substr(0, 80);
}

namespace {
// Two programs appending to one register would overwrite each other's new entries.
void LockOrRefuse() {
    if (!LockRecordFile(EntryFile)) RefuseSharedRegister();
}

// The "What Now?" question; true when the user wants a new file.
bool AskCreate() {
    OpenWindow(14, 25, 5, 35, ClassForeground(5), ClassBackground(5), ClassForeground(5),
               ClassBackground(5), 2);
    SetWindowTitle("\xB5 What Now? \xC6");
    PutText(" No data in this drive/directory.");
    MoveCursor(1, 3);
    PutText("    Start a new file here ?\b");
    int key;
    do
        key = std::toupper(GetKey());
    while (key != 'Y' && key != 'N');
    PutText(std::string(1, char(key)));
    return key == 'Y';
}
} // namespace

void OpenEntryFile() {
    std::string name = EntryFileName();
    if (FileExists(name)) {
        OpenRecordFile(EntryFile, name, sizeof(EntryRec));
        LockOrRefuse();
        int32_t records = RecordCount(EntryFile);
        EntryCount = int16_t(records > MaxEntries ? MaxEntries : records);
        CurrentEntry = int16_t(EntryCount - 1);
        if (EntryCount > 0) {
            ReadEntry(CurrentEntry);
            ShowEntryLine();
            int saved = KeyState;
            KeyState = 0;
            StepAndShowBalances();
            KeyState = saved;
        }
        return;
    }
    bool create = AskCreate();
    if (create) {
        CreateRecordFile(EntryFile, name, sizeof(EntryRec));
        LockOrRefuse();
        SyncRecordFile(EntryFile);
        EntryCount = 0;
        CurrentEntry = -1;
    } else {
        KeyState = QuitRequest;
    }
    CloseWindow();
}

void ReadEntry(int n) {
    ReadRecord(EntryFile, n, &EntryBuffer);
}

void WriteEntry(int n) {
    WriteRecord(EntryFile, n, &EntryBuffer);
    SyncRecordFile(EntryFile);
}

void CloseEntryFile() {
    CloseRecordFile(EntryFile);
}
