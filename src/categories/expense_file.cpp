// Loading, creating and saving the expense-definition file, and finding a code.
#include "categories/expense_file.h"

#include "platform/files.h"
#include "records/qmx_files.h"
#include "records/record_file.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

ExpenseDef ExpenseTable[ExpenseSlots + 1];
int ExpenseCount = 0;
int ExpenseCursor = 1;
ExpenseDef CurrentExpense;

namespace {
// Codes are compared as words: a code's length byte and characters, read as eight
// bytes, with a mask that keeps its first n characters. Masks are built from bytes,
// so they follow the machine's byte order as the words do.
constexpr uint64_t CharacterMask(int characters) {
    std::array<uint8_t, 8> bytes{};
    for (int i = 1; i <= characters; ++i)
        bytes[size_t(i)] = 0xFF;
    return std::bit_cast<uint64_t>(bytes);
}
constexpr std::array<uint64_t, 6> CharacterMasks = {CharacterMask(0), CharacterMask(1),
                                                    CharacterMask(2), CharacterMask(3),
                                                    CharacterMask(4), CharacterMask(5)};
static_assert(LStr<5>::Capacity + 1 == CharacterMasks.size());

uint64_t CodeWord(const LStr<5>& code) {
    uint64_t word = 0;
    std::memcpy(&word, &code, sizeof code);
    return word;
}

// A definition's code and the two bytes after it, which stay inside the record; no
// mask keeps them.
uint64_t CodeWord(const ExpenseDef& def) {
    static_assert(offsetof(ExpenseDef, IdCode) + sizeof(uint64_t) <= sizeof(ExpenseDef));
    uint64_t word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(&def) + offsetof(ExpenseDef, IdCode),
                sizeof word);
    return word;
}

// The file the table came from: it goes back there whatever the settings say meanwhile
// (the setup screen edits them live, and can open the editor as it does).
std::string LoadedFileName;
// The file's bytes past the records the table took (those past the 250th, a part
// record): a save writes them back after the table as they were.
std::vector<uint8_t> TailBytes;
} // namespace

std::string ExpenseFileName() {
    return FileInDirectory(Settings.DataPath.Text(), QmxExpenseFile);
}

void LoadExpenseFile() {
    std::memset(ExpenseTable, 0, sizeof ExpenseTable);
    std::string name = ExpenseFileName();
    if (DataFileExists(name)) {
        // Read as bytes, so that the tail past the table is read with it.
        std::vector<uint8_t> bytes = ReadFileContents(name);
        LoadedFileName = name;
        ExpenseCount = int(std::min(bytes.size() / sizeof(ExpenseDef), size_t(ExpenseSlots)));
        size_t tableBytes = size_t(ExpenseCount) * sizeof(ExpenseDef);
        if (tableBytes > 0) std::memcpy(&ExpenseTable[1], bytes.data(), tableBytes);
        TailBytes.assign(bytes.begin() + ptrdiff_t(tableBytes), bytes.end());
        return;
    }
    OpenClassWindow(14, 25, 5, 33, WarningColours, 2);
    SetWindowTitle("\xB5 What Now? \xC6");
    PutText(" Expense file does not exist.\n");
    PutLine("");
    PutText(" Would you like to create it ?\b");
    int key;
    do {
        key = GetKey();
        if (KeyWaiting()) {
            key = GetKey();
            if (key == KeyF1) ShowHelp(TitlePage);
        }
        key = std::toupper(key);
    } while (key != 'Y' && key != 'N');
    PutText(std::string(1, char(key)));
    if (key == 'N') HostExit(0);

    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    CreateFileContents(name, &undefined, sizeof undefined);
    LoadExpenseFile();
    CloseWindow();
    ExpenseCount = 1;
}

void SaveExpenseFile() {
    OpenClassWindow(15, 25, 4, 33, WarningColours, 1);
    SetWindowTitle("WAIT");
    PutLine(" Writing Expense File to disk");
    PutText(" DO NOT interupt this process");
    PresentScreen();
    // The whole list goes to a new file that replaces the old one, so an interruption
    // leaves either the old definitions or the new ones.
    const uint8_t* table = reinterpret_cast<const uint8_t*>(&ExpenseTable[1]);
    std::vector<uint8_t> bytes(table, table + size_t(ExpenseCount) * sizeof(ExpenseDef));
    bytes.insert(bytes.end(), TailBytes.begin(), TailBytes.end());
    ReplaceFileContents(LoadedFileName, bytes.data(), bytes.size());
    CloseWindow();
}

int FindExpense(const LStr<5>& code) {
    const int length = code.Length();
    const uint64_t mask = CharacterMasks[size_t(length)];
    const uint64_t wanted = CodeWord(code) & mask;
    // Unrolled: a register step looks one code up among as many as 250.
#pragma GCC unroll 4
    for (int i = 1; i <= ExpenseCount; ++i) {
        // The characters first: nearly every other definition differs there.
        if ((CodeWord(ExpenseTable[i]) & mask) == wanted &&
            ExpenseTable[i].IdCode.Length() == length) {
            CurrentExpense = ExpenseTable[i];
            return i;
        }
    }
    return 0;
}
