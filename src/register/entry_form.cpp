// The entry form and its adding-machine amount field.
#include "register/entry_form.h"

#include "categories/expense_file.h"
#include "register/register_screen.h"
#include "screen/date_field.h"
#include "screen/desk.h"
#include "screen/field_editor.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <cctype>

namespace {
// Indexed by the field numbers 1 to 6 of the switch in EntryForm; the empty text only fills place
// 0.
constexpr const char* FieldPrompts[] = {
    "",
    "Enter check number or press RETURN key",
    "Enter transaction date",
    "Description of where money went to or came from",
    "Enter the amount",
    "Enter a valid expense code",
    "Has this entry cleared the bank? ( Y, N )",
};

bool IsExitKey(int key) {
    return FieldExits.test(size_t(key));
}

// The cleared field edits a one-character copy of the Cleared byte.
void EditCleared(EntryRec& entry, int line, int& key) {
    LStr<1> mark{1, {entry.Cleared}};
    EditField(mark, ClearedColumn, line, 1, FieldExits, true, key);
    // The mark itself counts as well as Y, so walking through a cleared entry keeps it cleared; an
    // emptied field or any other character stores a blank.
    bool cleared = mark.Len == 1 && (mark.Chars[0] == 'Y' || mark.Chars[0] == ClearedMark);
    entry.Cleared = cleared ? ClearedMark : ' ';
    MoveCursor(ClearedColumn, line);
    PutText(std::string(1, char(entry.Cleared)));
}

// ShowEntryCategory and ShowEntryLine draw from EntryBuffer, not from entry, so the screen follows
// this edit only when entry is that buffer. A description already there is never replaced by the
// category's.
void EditCode(EntryRec& entry, int line, int& key) {
    EditField(entry.Code, CodeColumn, line, 5, FieldExits, true, key);
    ShowEntryCategory();
    if (entry.Description.Len == 0 && FindExpense(entry.Code) != 0) {
        entry.Description.Set(CurrentExpense.Definition.Text());
        MoveCursor(1, line);
        ShowEntryLine();
    }
}
} // namespace

void EntryForm(EntryRec& entry, bool& completed) {
    int field = 2;
    int line = CursorY();
    int key = 0;
    for (;;) {
        ShowPrompt(FieldPrompts[field], EditColours);
        switch (field) {
        case 1: EditField(entry.Item, ItemColumn, line, 8, FieldExits, true, key); break;
        case 2: EditDate(entry.Date, key, DateColumn, line); break;
        case 3:
            EditField(entry.Description, DescriptionColumn, line, 35, FieldExits, false, key);
            break;
        case 4:
            // AmountField takes its line from the cursor, so the cursor must be back on the
            // entry's line first.
            MoveCursor(1, line);
            AmountField(entry.Amount, AmountColumn, key);
            break;
        case 5: EditCode(entry, line, key); break;
        case 6: EditCleared(entry, line, key); break;
        }
        if (key == EditKey::Tab || key == EditKey::Return || key == EditKey::Down)
            field = field == 6 ? 1 : field + 1;
        if (key == EditKey::Up) field = field == 1 ? 6 : field - 1;
        // Tested after the field has moved on: Return on field 6 has just made it 1 and ends the
        // form, while Return on field 1 has made it 2 and goes on. Tab and Down wrap from 6 to 1
        // without ending it.
        if ((key == EditKey::Return && field == 1) || key == EditKey::F10 || key == EditKey::Esc)
            break;
    }
    // Edits made before Esc stay in entry; only the flag tells the caller of it.
    if (key == EditKey::Esc) completed = false;
    UseColourClass(RegisterColours);
}

void AmountField(Real6& amount, int col, int& key) {
    int line = CursorY();
    key = 0;
    // The digits start whole, however wide the amount: cutting them here would change an
    // amount the user only walked through. Typing alone is held to 8 characters.
    std::string digits = RealToText(RealValue(amount), 0, 0);
    if (digits == "0") digits.clear();
    // Taken after a zero became empty, so walking through a zero amount also counts as no change.
    const std::string before = digits;
    auto backspace = [&] {
        if (!digits.empty()) digits.pop_back();
        if (digits == "-") digits.clear();
    };
    do {
        MoveCursor(col, line);
        // The digits are cents: 1234 shows as 12.34.
        PutText(FieldArithmetic(digits, "100", '/'), 10);
        MoveCursor(col + 9, line);
        int ch = GetKey();
        if (ch == 0 && KeyWaiting()) {
            int scan = GetKey();
            key = 0;
            switch (scan) {
            case KeyUp:
            case KeyLeft: key = EditKey::Up; break;
            case KeyRight:
            case KeyDown: key = EditKey::Down; break;
            case KeyF10: key = EditKey::F10; break;
            case KeyF3: Calculator(); break;
            case KeyF1: ShowHelp(MainKeysHelp); break;
            case KeyDel: backspace(); break;
            default: continue;
            }
            UseColourClass(EditColours);
            // In a do-while this goes to the loop's test, so an arrow or F10 leaves the field
            // here, while key 0 after the calculator, help or Del stays in it.
            continue;
        }
        ch = std::toupper(ch);
        if (ch == KeyTab || ch == KeyEnter || ch == KeyEsc) {
            key = ch;
        } else if (ch >= '0' && ch <= '9') {
            // A zero typed first adds nothing, and after a lone minus it drops the minus too.
            bool leadingZero = ch == '0' && (digits.empty() || digits == "-");
            if (leadingZero)
                digits.clear();
            else if (digits.size() < 8)
                digits += char(ch);
        } else if (ch == KeyBackspace) {
            backspace();
        } else if (ch == '-' && digits.empty()) {
            digits = "-";
        }
    } while (!IsExitKey(key));
    MoveCursor(col, line);
    PutText(FieldArithmetic(digits, "100", '/'), 10);
    // Converting the rounded digits back would lose a fraction of a cent, so an untouched amount
    // keeps its bytes.
    if (digits == before) return;
    TextReal value = TextToReal(digits);
    // Changed digits are stored whichever key ended the field, Esc included; an empty or
    // unreadable text becomes 0.
    amount = ToReal6(digits.empty() || value.ErrorPos != 0 ? 0.0 : value.Value);
}
