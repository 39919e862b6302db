// The statement's balance on the register window's frame, and the field that types one.
#include "reconcile/balance_line.h"

#include "folder/data_folder.h"
#include "import/import_ids.h"
#include "records/stored_date.h"
#include "register/entry_form.h"
#include "register/register_screen.h"
#include "register/session.h"
#include "screen/aligned_text.h"
#include "screen/field_editor.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The field on the prompt line: its label, the ten columns of the amount, and the keys.
constexpr int LabelColumn = 10;
constexpr int FieldColumn = 28;
constexpr int KeysColumn = 40;

std::string Money(int64_t cents) {
    return std::string(Trimmed(FormatAmount(ScreenMoneyMask, double(cents) / 100)));
}

std::string LineText(const StatementBalanceLine& line) {
    if (!line.Balance) return " S types the statement's balance ";
    std::string text = " Statement";
    if (line.Balance->AsOf) text += " of " + StoredDateText(*line.Balance->AsOf);
    text += ": " + Money(line.Balance->Cents) + ", ";
    int64_t difference = line.Balance->Cents - std::llround(RealValue(RunningBalance));
    if (difference == 0) return text + "in step ";
    return text + Money(std::abs(difference)) + (difference > 0 ? " more" : " less") +
           " than the left box ";
}
} // namespace

StatementBalanceLine OpenBalanceLine() {
    StatementBalanceLine line;
    try {
        line.Balance = ReadImportRecord(SessionDataPath()).LastClosing;
    } catch (const FolderFailure&) {
        // qmximport says what is wrong with its record when it next runs; here the balance
        // can still be typed.
    }
    line.Row = TextWindow.Bottom + 1;
    line.Left = TextWindow.Left;
    line.Width = TextWindow.Right - TextWindow.Left + 1;
    SaveBox(line.Row, line.Left, 1, line.Width, line.Rule);
    return line;
}

void ShowBalanceLine(const StatementBalanceLine& line) {
    RestoreBox(line.Row, line.Left, 1, line.Width, line.Rule);
    std::string text = LineText(line).substr(0, size_t(line.Width));
    WriteCentred(line.Row, line.Left, line.Left + line.Width - 1, -1, text);
}

void TypeStatementBalance(StatementBalanceLine& line) {
    OpenClassWindow(ScreenRows, 1, 1, ScreenCols, EditColours, 0);
    MoveCursor(LabelColumn, 1);
    PutText("Statement balance");
    MoveCursor(KeysColumn, 1);
    PutText("Enter keeps it, Esc leaves it as it was");
    // The field starts empty, so that the digits typed are the balance, not digits added to
    // the one shown above it; no digits leave it as it was.
    const Real6 before = ToReal6(0);
    Real6 typed = before;
    int key;
    do {
        MoveCursor(1, 1);
        AmountField(typed, FieldColumn, key);
    } while (key == EditKey::Up || key == EditKey::Down); // no other field to go to
    CloseWindow();
    if (key == EditKey::Esc || std::memcmp(&typed, &before, sizeof typed) == 0) return;
    // A paper statement's balance has no day the program knows of.
    line.Balance = StatementBalance{std::llround(RealValue(typed)), std::nullopt};
}

void CloseBalanceLine(const StatementBalanceLine& line) {
    RestoreBox(line.Row, line.Left, 1, line.Width, line.Rule);
}
