// The setup screen: editing Settings in place, and moving the session to the data
// directory they name when the user keeps the changes.
//
// Fields are numbered 1 to 12: the two paths, printer, sound, calculator decimals, the
// six colour classes (6 to 11) and 12, a value that Up from the data directory passes
// on its way to the last colour row. Every field ends on Up, Tab, Return, Down, F10 or
// Esc; only F10 and Esc leave the screen.
#include "settings/setup_screen.h"

#include "records/record_file.h"
#include "records/run_error.h"
#include "register/function_screens.h"
#include "register/session.h"
#include "screen/field_editor.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "settings/settings.h"

#include <string>

namespace {
constexpr int FirstColourField = 6;
constexpr int LastColourField = 11;
constexpr int PassingField = 12;
// Every value starts here, behind its 19-character label.
constexpr int ValueColumn = 20;

constexpr const char* ClassLabels[6] = {
    "Main Entry  Section", "Expense Definitions", "    Calculator     ",
    "   Help Windows    ", " Warning Windows   ", "    Edit lines     ",
};

// A key as the setup fields see it: an extended key becomes its editing code.
int ReadSetupKey() {
    int key = GetKey();
    if (key == 0 && KeyWaiting()) ReadExtKey(key);
    return key;
}

bool IsExitKey(int key) {
    return key >= 0 && key < 256 && FieldExits.test(size_t(key));
}

// Writes a value behind its label, blanking what a longer value left, and parks the
// cursor on its first character.
void ShowValue(int line, const std::string& text, int width) {
    WriteAtPadded(ValueColumn, line, width, text);
    MoveCursor(ValueColumn, line);
}

void DrawSetupWindow() {
    MoveCursor(1, 1);
    PutLine("  Set these according to your likes and type of");
    PutLine("  computer system, options and printer you have.");
    PutLine("  F10 to keep changes escape key to ignore them.");
    PutLine("");
    PutLine("Data Drive & Path :" + Settings.DataPath.Text());
    PutLine("Help Drive & Path :" + Settings.HelpPath.Text());
    PutLine("   Printer Number :" + std::to_string(Settings.PrinterNumber));
    PutLine(std::string("            Sound :") + (Settings.SoundOn != 0 ? "Yes" : "No "));
    PutText("Calculator decimal:" + std::to_string(Settings.CalcDecimals.Get()));
    MoveCursor(ValueColumn, 10);
    PutText("-  Window Colors  -");
    for (int colourClass = 1; colourClass <= 6; ++colourClass) {
        UseColourClass(colourClass);
        MoveCursor(ValueColumn, colourClass + 10);
        PutText(ClassLabels[colourClass - 1]);
    }
    SetColours(15, 0);
}

// A directory path. Letters keep their case: on this file system a folded name can
// be another directory. One that lacks a final separator gets "/" if there is room.
void EditPath(LStr<30>& path, int line, int& key) {
    ShowPrompt("Type in Drive letter and path if needed.", PlainColours);
    EditField(path, ValueColumn, line, 30, FieldExits, false, key);
    int len = path.Length();
    if (len > 0 && len < 30 && path.Chars[len - 1] != '/' && path.Chars[len - 1] != '\\') {
        path.Chars[len] = '/';
        path.Len = uint8_t(len + 1);
        MoveCursor(ValueColumn + len, line);
        PutText("/");
    }
}

void EditPrinter(int& key) {
    ShowPrompt("Choose a number key 1, 2, or 3", PlainColours);
    do {
        ShowValue(7, std::to_string(Settings.PrinterNumber), 3);
        key = ReadSetupKey();
        if (key >= '1' && key <= '3') Settings.PrinterNumber = uint8_t(key - '0');
    } while (!IsExitKey(key));
}

// Every key but an exit key toggles, F1 included: there is no help behind it here.
void EditSound(int& key) {
    ShowPrompt("Press SPACE Bar to change.", PlainColours);
    for (;;) {
        WriteAtPadded(ValueColumn, 8, 3, Settings.SoundOn != 0 ? "Yes" : "No ");
        key = ReadSetupKey();
        if (IsExitKey(key)) return;
        Settings.SoundOn = Settings.SoundOn != 0 ? 0 : 1;
    }
}

void EditDecimals(int& key) {
    ShowPrompt("Choose a number key between 0 and 5", PlainColours);
    do {
        ShowValue(9, std::to_string(Settings.CalcDecimals.Get()), 6);
        key = ReadSetupKey();
        if (key >= '0' && key <= '5') Settings.CalcDecimals.Set(key - '0');
    } while (!IsExitKey(key));
}

// The colour rows: Return, Down and Up walk between the classes inside this one turn,
// so field leaves it changed; Tab, like every other key, does nothing here.
void EditColourRow(int& field, int& key) {
    ShowPrompt("SPACE Bar changes background color,  - + keys change the text color", PlainColours);
    int colourClass = field - 5;
    int fg = ClassForeground(colourClass);
    int bg = ClassBackground(colourClass);
    auto reload = [&] {
        fg = ClassForeground(colourClass);
        bg = ClassBackground(colourClass);
    };
    auto store = [&] {
        Settings.WindowColors[colourClass - 1].Foreground.Set(fg);
        Settings.WindowColors[colourClass - 1].Background.Set(bg);
    };
    do {
        SetColours(fg, bg);
        MoveCursor(ValueColumn, colourClass + 10);
        PutText(ClassLabels[colourClass - 1]);
        key = ReadSetupKey();
        switch (key) {
        case EditKey::Return:
        case EditKey::Down:
            if (colourClass < 6) ++colourClass;
            ++field;
            reload();
            break;
        case EditKey::Up:
            if (colourClass > 1) --colourClass;
            --field;
            reload();
            break;
        case ' ':
            bg = bg + 1 > 7 ? 0 : bg + 1;
            store();
            break;
        case '+':
            fg = fg + 1 > 15 ? 0 : fg + 1;
            store();
            break;
        case '-':
            fg = fg - 1 < 0 ? 15 : fg - 1;
            store();
            break;
        default: break;
        }
    } while (field >= FirstColourField && field <= LastColourField && key != EditKey::F10 &&
             key != EditKey::Esc);
    // Up from the first class left field at 5; the move after this turn takes it there.
    if (field == FirstColourField - 1) field = FirstColourField;
    SetColours(15, 0);
}

int NextField(int field, int key) {
    switch (key) {
    case EditKey::Tab:
    case EditKey::Return:
    case EditKey::Down: return field >= PassingField ? 1 : field + 1;
    case EditKey::Up: return field <= 1 ? PassingField : field - 1;
    default: return field;
    }
}

// dir as it is shown, and as the settings hold it.
std::string WhyNotUsable(DirectoryState state, const std::string& shown, const std::string& dir) {
    switch (state) {
    case DirectoryState::Missing: return "There is no directory " + shown;
    case DirectoryState::NotADirectory: return shown + " is not a directory";
    default: return shown + " is in use by " + ShownText(DirectoryLockHolder(dir, false));
    }
}

// The data directory is checked and locked before anything is written, so a move that
// cannot be made leaves the settings, the account and the old directory's lock as they
// were; the user is told why and stays on the screen.
bool DataDirectoryReady() {
    std::string dir = Settings.DataPath.Text();
    DirectoryState state = ReserveDataDirectory(dir);
    if (state == DirectoryState::Usable) return true;
    RefuseOnPrompt(WhyNotUsable(state, ShownText(dir.empty() ? "." : dir), dir) + ". Press a key");
    return false;
}
} // namespace

bool SetupScreen() {
    int windowsBefore = OpenWindowCount();
    SetColours(7, 0);
    OpenWindow(1, 1, 20, 53, 15, 0, 7, 0, 1);
    // The window stack has said why it could not open; closing windows below it would
    // tear down the register.
    if (OpenWindowCount() == windowsBefore) return false;
    DrawSetupWindow();

    int field = 1;
    int key = 0;
    do {
        do {
            switch (field) {
            case 1: EditPath(Settings.DataPath, 5, key); break;
            case 2: EditPath(Settings.HelpPath, 6, key); break;
            case 3: EditPrinter(key); break;
            case 4: EditSound(key); break;
            case 5: EditDecimals(key); break;
            case PassingField: break;
            default: EditColourRow(field, key); break;
            }
            field = NextField(field, key);
        } while (key != EditKey::F10 && key != EditKey::Esc);
        if (key == EditKey::Esc) {
            LoadSettings();
            CloseWindow();
            return false;
        }
    } while (!DataDirectoryReady());
    ShowPrompt("W A I T", WarningColours);
    SaveSettings();
    MoveSession();
    return true;
}
