// Data directories for the category editor's scripted runs, and what its list shows.
#pragma once

#include "categories/expense_file.h"
#include "records/records.h"
#include "register/register_files.h"
#include "settings/settings.h"
#include "support/scripted_run.h"

#include <cstring>
#include <string>
#include <vector>

inline ExpenseDef Def(const std::string& code, const std::string& family, const std::string& text) {
    ExpenseDef d{};
    d.IdCode.Set(code);
    d.Family.Set(family);
    d.Definition.Set(text);
    return d;
}

// Definitions 1..n: code "Cn", family "Fn" (cut to five characters), text "Definition n".
inline std::vector<ExpenseDef> Numbered(int n) {
    std::vector<ExpenseDef> defs;
    for (int i = 1; i <= n; ++i) {
        std::string k = std::to_string(i);
        defs.push_back(Def("C" + k, "F" + k, "Definition " + k));
    }
    return defs;
}

inline Bytes ExpenseFileOf(const std::vector<ExpenseDef>& defs) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(defs.data());
    return Bytes(p, p + defs.size() * sizeof(ExpenseDef));
}

// The table as it stands in memory, slots 1..ExpenseCount.
inline std::vector<ExpenseDef> TableNow() {
    return std::vector<ExpenseDef>(ExpenseTable + 1, ExpenseTable + 1 + ExpenseCount);
}

// Colour classes told apart by their attributes: 2 the list, 5 questions, 6 the edit line.
constexpr uint8_t ListAttr = 0x3E, QuestionAttr = 0x4F, EditAttr = 0x70, SortAttr = 0x1F;

// An empty register, settings with the colours above, and these definitions.
inline void WriteEditorFiles(const TempDir& dir, const std::vector<ExpenseDef>& defs) {
    WriteRegister(dir, {});
    UserSettings settings = DefaultSettings();
    auto set = [&](int colourClass, uint8_t attr) {
        settings.WindowColors[colourClass - 1].Foreground.Set(attr & 15);
        settings.WindowColors[colourClass - 1].Background.Set(attr >> 4);
    };
    set(1, SortAttr);
    set(2, ListAttr);
    set(5, QuestionAttr);
    set(6, EditAttr);
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    dir.Write("qmxEXPEN.DTA", ExpenseFileOf(defs));
}

// A definition as a list row shows it: code, family at column 8, text at 15, 40 wide.
inline std::string RowText(const ExpenseDef& d) {
    std::string row(40, ' ');
    row.replace(0, size_t(d.IdCode.Length()), d.IdCode.Text());
    row.replace(7, size_t(d.Family.Length()), d.Family.Text());
    row.replace(14, size_t(d.Definition.Length()), d.Definition.Text());
    return row;
}

// Row r (1..15) of the list window's interior.
inline std::string ListRow(int r) {
    return ScreenText(3 + r, 20, 40);
}

// The list window's row under the text cursor.
inline int CursorListRow() {
    return CursorRow - 3;
}

// The bytes of rec as they are, for comparing records whole.
inline bool SameRecord(const ExpenseDef& a, const ExpenseDef& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
