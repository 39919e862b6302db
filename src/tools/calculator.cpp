// The calculator: a printing adding machine whose tape scrolls up inside its window.
//
// The line at the cursor always shows the pending operator and the number being typed;
// a finished number's line end leaves that line on the tape. Each tape line is the
// operator right-aligned in 7 - d columns and the value with d decimals in d + 9, 16
// columns for every d.
#include "records/real6.h"
#include "screen/desk.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {
// One visit's adding machine: the total so far, the operator the number being typed will
// go in with, and that number as typed and as read. The entry is held as the Real6 it
// goes into the total as, so the tape shows the value that is added.
struct CalcState {
    Real6 Total{};
    char Pending = '+';
    std::string EntryText;
    Real6 EntryValue{};
};

// Ctrl-Z, and what F3 and F10 become: the calculator closes.
constexpr int CloseCode = 26;
constexpr int MaxEntryChars = 10;
constexpr double EntryLimit = 10000000;

// The number an entry text stands for. A point may stand at either end while the number
// is being typed: ".5" reads as 0.5 and "12." as 12.
std::optional<double> EntryNumber(std::string text) {
    if (text.empty()) return 0.0;
    if (text.front() == '.') text.insert(text.begin(), '0');
    if (text.back() == '.') text.pop_back();
    TextReal read = TextToReal(text);
    if (read.ErrorPos != 0) return std::nullopt;
    return read.Value;
}

// Decimals outside 0..5 come only from a damaged settings file; held to that range the
// tape still fits its window.
int Decimals() {
    return std::clamp(int(Settings.CalcDecimals.Get()), 0, 5);
}

void PutTapeLine(char label, const Real6& value) {
    int d = Decimals();
    PutText(std::string(1, label), 7 - d);
    PutText(RealToText(RealValue(value), d + 9, d));
}

void ClearEntry(CalcState& calc) {
    calc.EntryText.clear();
    calc.EntryValue = Real6{};
}

void TypeIntoEntry(CalcState& calc, char ch) {
    if (RealValue(calc.EntryValue) >= EntryLimit || int(calc.EntryText.size()) >= MaxEntryChars)
        return;
    if (ch == '.' && calc.EntryText.find('.') != std::string::npos) return;
    std::optional<double> value = EntryNumber(calc.EntryText + ch);
    if (!value) return;
    calc.EntryText += ch;
    calc.EntryValue = ToReal6(*value);
}

void TakeBackEntry(CalcState& calc) {
    if (calc.EntryText.empty()) return;
    calc.EntryText.pop_back();
    if (!calc.EntryText.empty() && calc.EntryText.back() == '.') calc.EntryText.pop_back();
    calc.EntryValue = ToReal6(EntryNumber(calc.EntryText).value_or(0));
}

// total = total op entry value, rounded to a Real6; a division by zero leaves the total
// as it was.
void CalcApply(CalcState& calc, char op) {
    double total = RealValue(calc.Total);
    double entry = RealValue(calc.EntryValue);
    switch (op) {
    case '+': total += entry; break;
    case '-': total -= entry; break;
    case '*': total *= entry; break;
    case '/':
        if (entry != 0) total /= entry;
        break;
    default: return;
    }
    calc.Total = ToReal6(total);
}

// A terminal has no Num Lock state to switch: keypad digits arrive as digits whatever the
// keyboard's lock says, so this does nothing.
void SetNumLock(bool) {}

void Operator(CalcState& calc, char op) {
    // With nothing totalled yet the first number goes in as it is (or negative after "-").
    if (RealValue(calc.Total) == 0 && calc.Pending != '-') calc.Pending = '+';
    CalcApply(calc, calc.Pending);
    calc.Pending = op;
    if (RealValue(calc.EntryValue) != 0) PutLine("");
    ClearEntry(calc);
}

void Total(CalcState& calc) {
    CalcApply(calc, calc.Pending);
    PutLine("");
    PutTapeLine('T', calc.Total);
    PutLine("");
    PutLine("");
    calc = CalcState{};
}

void Subtotal(CalcState& calc, char letter) {
    CalcApply(calc, calc.Pending);
    PutLine("");
    PutTapeLine(letter, calc.Total);
    PutLine("");
    calc.Pending = '+';
    ClearEntry(calc);
}

int ReadCalcKey() {
    int key = GetKey();
    if (key == 0 && KeyWaiting()) {
        switch (GetKey()) {
        case KeyF1: ShowHelp(CalculatorHelp); return 0;
        case KeyF3:
        case KeyF10: return CloseCode;
        default: return 0;
        }
    }
    return FoldedKey(key);
}
} // namespace

void Calculator() {
    OpenClassWindow(2, 22, 22, 19, CalculatorColours, 0);
    CalcState calc;
    SetNumLock(true);
    int key;
    do {
        MoveCursor(1, CursorY());
        PutTapeLine(calc.Pending, calc.EntryValue);
        key = ReadCalcKey();
        switch (key) {
        case '+':
        case '-':
        case '*':
        case '/': Operator(calc, char(key)); break;
        case KeyEnter:
        case '=': Total(calc); break;
        case 'S':
        case 'M': Subtotal(calc, char(key)); break;
        case KeyBackspace: TakeBackEntry(calc); break;
        default:
            if ((key >= '0' && key <= '9') || key == '.') TypeIntoEntry(calc, char(key));
        }
    } while (key != KeyEsc && key != CloseCode);
    SetNumLock(false);
    CloseWindow();
}
