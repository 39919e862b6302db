// The settings file: loading, the first-run creation dialog, saving.
#include "settings/settings.h"

#include "records/qmx_files.h"
#include "records/record_file.h"
#include "register/session.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cctype>
#include <cstring>

UserSettings DefaultSettings() {
    UserSettings d{};
    d.PrinterNumber = 1;
    d.SoundOn = 1;
    d.CalcDecimals.Set(2);
    d.PageLength.Set(62);
    d.PageWidth.Set(80);
    d.LeftMargin.Set(7);
    d.TopMargin.Set(3);
    d.BottomMargin.Set(6);
    for (ColourPair& pair : d.WindowColors) {
        pair.Foreground.Set(7);
        pair.Background.Set(0);
    }
    return d;
}

namespace {
// Reads keys until Y or N (either case); other keys are ignored without a sound.
char AskYesNo() {
    for (;;) {
        int key = std::toupper(GetKey());
        if (key == 'Y' || key == 'N') return char(key);
    }
}
} // namespace

void LoadSettings() {
    std::memset(&Settings, 0, sizeof Settings);
    if (DataFileExists(QmxSettingsFile)) {
        RecordFile file;
        OpenRecordFile(file, QmxSettingsFile, sizeof(UserSettings), Access::ReadOnly);
        ReadRecord(file, 0, &Settings);
        CloseRecordFile(file);
        return;
    }
    // A first start's questions come before its session: the current directory, where
    // the session will be, is held from the first one on, so qmxconv cannot convert it
    // while they wait.
    if (ReserveDataDirectory("") == DirectoryState::InUse) RefuseSharedRegister();
    SetColours(7, 0);
    OpenWindow(14, 20, 5, 40, 7, 0, 7, 0, 1);
    PutLine(" USERS DATA file does not exist");
    PutText(" Would you like to create it  ?\b");
    char answer = AskYesNo();
    PutText(std::string(1, answer));
    Settings = DefaultSettings();
    if (answer == 'Y') {
        PutText("es");
        ShowPrompt("Creating", WarningColours);
        CreateFileContents(QmxSettingsFile, &Settings, sizeof Settings);
    }
    CloseWindow();
}

void SaveSettings() {
    ReplaceFileContents(QmxSettingsFile, &Settings, sizeof Settings);
}
