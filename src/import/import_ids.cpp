// The record of imported transactions: its text written and read back.
#include "import/import_ids.h"

#include "folder/data_folder.h"
#include "import/posted_days.h"
#include "records/change_intent.h"
#include "records/record_file.h"
#include "records/run_error.h"

#include <charconv>

namespace {
// ParseImportRecord compares this with the whole first line, so any change to it makes every
// record already written unreadable.
constexpr std::string_view FirstLine = "qmximport 1";
constexpr std::string_view AccountWord = "account";
constexpr std::string_view ClosingWord = "closing";

// A byte that would end the word or hide in it is written as "%XX".
bool Escaped(uint8_t byte) {
    // "%" is escaped too, so each "%" in a written word begins an escape. Bytes from 0x80 up pass
    // as they are, which keeps UTF-8 text whole.
    return byte <= ' ' || byte == 0x7F || byte == '%';
}

// Runs of plain bytes are appended in one piece, and only an escaped byte breaks a run: "A B%"
// becomes "A%20B%25".
void AppendWord(std::string& out, std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    size_t plain = 0; // the first byte not yet written
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t byte = uint8_t(text[i]);
        if (!Escaped(byte)) continue;
        out.append(text.substr(plain, i - plain));
        out += '%';
        out += Hex[byte >> 4];
        out += Hex[byte & 15];
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text of a word as AppendWord wrote it; false when it is not one.
bool ReadWord(std::string_view word, std::string& text) {
    text.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        uint8_t byte = uint8_t(word[i]);
        if (byte != '%') {
            // AppendWord never leaves such a byte bare. Refusing it here also catches a line with
            // a further blank after its id.
            if (Escaped(byte)) return false;
            text += word[i];
            continue;
        }
        // Both hex digits must lie inside the word: in "A%2" the "%" is at 1, and 1 + 2 reaches
        // the size 3, so it is refused.
        if (i + 2 >= word.size()) return false;
        int high = HexDigit(word[i + 1]), low = HexDigit(word[i + 2]);
        if (high < 0 || low < 0) return false;
        // "%2F" gives 2 * 16 + 15 = 47, the byte "/".
        text += char(high * 16 + low);
        i += 2;
    }
    return true;
}

// The number must fill the whole text: "12x" stops before the "x" and fails, as does a value too
// large for Int.
template <typename Int> bool ReadNumber(std::string_view text, Int& value) {
    if (text.empty() || text[0] == '+') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DD", a day of the calendar.
bool ReadDay(std::string_view text, PostedDay& day) {
    // The size is tested first, so the fixed positions after it are inside the text.
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           ReadNumber(text.substr(0, 4), day.Year) && ReadNumber(text.substr(5, 2), day.Month) &&
           ReadNumber(text.substr(8, 2), day.Day) && IsCalendarDay(day);
}

// "CENTS" or "CENTS YYYY-MM-DD", after the closing word.
bool ReadClosing(std::string_view text, StatementBalance& balance) {
    // Without a blank, find gives npos and substr takes the whole text as the cents, leaving AsOf
    // unset. "500 " fails, since an empty day is not ten characters long.
    size_t blank = text.find(' ');
    if (!ReadNumber(text.substr(0, blank), balance.Cents)) return false;
    if (blank == std::string_view::npos) return true;
    PostedDay day;
    if (!ReadDay(text.substr(blank + 1), day)) return false;
    balance.AsOf = day;
    return true;
}

// "YYYY-MM-DD CENTS ID".
bool ReadId(std::string_view line, ImportedId& id) {
    size_t first = line.find(' ');
    // A day is ten characters, so the first blank can only be at 10. "2024-03-05 -1250 A%20B"
    // splits into the day, -1250 and the id "A B"; an empty id after the second blank is accepted.
    if (first != 10) return false;
    size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos) return false;
    return ReadDay(line.substr(0, first), id.Posted) &&
           ReadNumber(line.substr(first + 1, second - first - 1), id.Cents) &&
           ReadWord(line.substr(second + 1), id.Id);
}

[[noreturn]] void Damaged(const std::string& name, size_t line, const std::string& what) {
    throw FolderFailure{ShownText(name) + " is damaged: line " + std::to_string(line) + " " + what};
}
} // namespace

std::string ImportRecordText(const ImportRecord& record) {
    // Written once into its room: a folder's record grows by every statement imported.
    size_t room = FirstLine.size() + 1 + ClosingWord.size() + 33;
    for (const ImportedAccount& account : record.Accounts) {
        room += AccountWord.size() + 2 + account.Key.size();
        for (const ImportedId& id : account.Ids)
            room += 34 + id.Id.size();
    }
    std::string text;
    // The room counts keys and ids unescaped. An escaped byte takes three, so the text may still
    // grow beyond it, which costs only a new allocation.
    text.reserve(room);
    text += FirstLine;
    text += '\n';
    if (record.LastClosing) {
        text += ClosingWord;
        text += ' ';
        text += std::to_string(record.LastClosing->Cents);
        if (record.LastClosing->AsOf) {
            text += ' ';
            text += IsoDate(*record.LastClosing->AsOf);
        }
        text += '\n';
    }
    for (const ImportedAccount& account : record.Accounts) {
        text += AccountWord;
        // An empty key is written as the bare word, because the parser refuses "account" followed
        // by a blank and nothing else.
        if (!account.Key.empty()) {
            text += ' ';
            AppendWord(text, account.Key);
        }
        text += '\n';
        for (const ImportedId& id : account.Ids) {
            text += IsoDate(id.Posted);
            text += ' ';
            text += std::to_string(id.Cents);
            text += ' ';
            AppendWord(text, id.Id);
            text += '\n';
        }
    }
    return text;
}

ImportRecord ParseImportRecord(std::string_view text, const std::string& name) {
    ImportRecord record;
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last LF leaves the text empty and ends the loop, so it makes no extra line; a last
        // line without LF is read too. An empty line in between reaches ReadId and is reported as
        // damage.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (number == 1) {
            if (line != FirstLine)
                throw FolderFailure{ShownText(name) +
                                    " is not qmximport's record of imported transactions: it "
                                    "does not begin with \"qmximport 1\""};
            continue;
        }
        // The blank belongs to the test: a bare "closing" falls through to ReadId and is refused
        // there.
        if (line.starts_with(std::string(ClosingWord) + " ")) {
            StatementBalance closing;
            if (!ReadClosing(line.substr(ClosingWord.size() + 1), closing))
                Damaged(name, number, "is not a closing balance in cents and its day");
            if (record.LastClosing) Damaged(name, number, "is a second closing balance");
            record.LastClosing = closing;
            continue;
        }
        if (line == AccountWord || line.starts_with(std::string(AccountWord) + " ")) {
            ImportedAccount account;
            if (line.size() > AccountWord.size() &&
                (!ReadWord(line.substr(AccountWord.size() + 1), account.Key) ||
                 account.Key.empty()))
                Damaged(name, number, "is not an account key");
            record.Accounts.push_back(std::move(account));
            continue;
        }
        ImportedId id;
        if (!ReadId(line, id)) Damaged(name, number, "is not a day, an amount in cents and an id");
        // This must come before the push below, since back() of an empty vector is undefined.
        if (record.Accounts.empty()) Damaged(name, number, "comes before any account line");
        record.Accounts.back().Ids.push_back(std::move(id));
    }
    if (number == 0) throw FolderFailure{ShownText(name) + " is damaged: it is empty"};
    return record;
}

ImportRecord ReadImportRecord(const std::string& dir) {
    std::string name = ImportRecordFileName(dir);
    // A missing file is a folder without imports, but a file that exists and is empty counts as
    // damaged.
    if (!DataFileExists(name)) return {};
    std::vector<uint8_t> bytes = ReadFileContents(name);
    return ParseImportRecord({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, name);
}
