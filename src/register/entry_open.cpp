// Opening the entry file, or the "What Now?" question and the creation of an empty one.
#include "register/entry_open.h"

#include "register/entry_file.h"
#include "register/key_state.h"
#include "register/register_screen.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cctype>

namespace {
// The "What Now?" question; true when the user wants a new file.
bool AskCreate() {
    OpenClassWindow(14, 25, 5, 35, WarningColours, 2);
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
    if (DataFileExists(name)) {
        OpenRecordFile(EntryFile, name, sizeof(EntryRec));
        int32_t records = RecordCount(EntryFile);
        EntryCount = int16_t(records > MaxEntries ? MaxEntries : records);
        CurrentEntry = int16_t(EntryCount - 1);
        if (EntryCount > 0) {
            ReadEntry(CurrentEntry);
            ShowRegisterEnd();
            int saved = KeyState;
            KeyState = 0;
            StepAndShowBalances();
            KeyState = saved;
        }
        return;
    }
    if (AskCreate()) {
        // An empty register appears under its name at once, never by truncating a file
        // that appeared meanwhile.
        CreateFileContents(name, nullptr, 0);
        OpenRecordFile(EntryFile, name, sizeof(EntryRec));
        EntryCount = 0;
        CurrentEntry = -1;
    } else {
        KeyState = QuitRequest;
    }
    CloseWindow();
}
