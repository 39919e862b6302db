// bench_floor: the least work each qmx scenario must do, as bare processes of the bench's
// own, so that qmx's times can be held to them as ratios.
//
//   read DIR FILE...      reads each file whole, once
//   startup DIR           reads what the register needs to show its last entry: the
//                         settings, definitions and account whole, the last entry record
//   step DIR STEPS        STEPS register steps: one record read and one presentation each
//   jump DIR JUMPS        JUMPS jumps between the register's ends: the entry file read
//                         whole and one screen presented each
//   page DIR PAGES        PAGES pages: 14 record reads and one presentation each
//   report DIR LINES OUT  reads the entry file whole and writes the text of LINES as OUT
//   sort DIR              keeps the entry file as qmxENTRY.DTA~, sorts it with the standard
//                         library and writes it once
//   convert DIR           reads the legacy files and writes the new ones once
//   import DIR CSV        parses the statement with libcsv, as qmximport does, then reads
//                         the entry file whole and writes it once
//
// Files that qmx writes beside their names, syncs and renames are written the same way
// here, with the same syncs, so the floor pays for the same trips to the disk.
#include "convert/legacy_records.h"
#include "records/records.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csv.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Where the step loop leaves what it presented, so that the compiler keeps the work.
volatile unsigned Presented;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench_floor: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

std::vector<char> ReadWhole(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(path);
    struct stat st;
    if (fstat(fd, &st) != 0) Fail(path);
    std::vector<char> bytes(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) Fail(path);
        done += size_t(n);
    }
    close(fd);
    return bytes;
}

template <typename T> std::vector<T> ReadRecords(const std::string& path) {
    std::vector<char> bytes = ReadWhole(path);
    std::vector<T> records(bytes.size() / sizeof(T));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(T));
    return records;
}

void SyncDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(dir);
    fsync(fd);
    close(fd);
}

// The new content beside the name, on the disk before it is renamed over the old one.
void WriteBeside(const std::string& path, const void* bytes, size_t size) {
    std::string fresh = path + ".new";
    int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail(fresh);
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n <= 0) Fail(fresh);
        p += n;
        size -= size_t(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) Fail(fresh);
}

void RenameOnto(const std::string& dir, const std::string& path) {
    if (rename((path + ".new").c_str(), path.c_str()) != 0) Fail(path);
    SyncDirectory(dir);
}

int ReadFiles(const std::string& dir, int count, char** names) {
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += ReadWhole(dir + "/" + names[i]).size();
    return total > 0 ? 0 : 1;
}

int StartUp(const std::string& dir) {
    size_t total = ReadWhole(dir + "/qmxUSERS.DTA").size() +
                   ReadWhole(dir + "/qmxEXPEN.DTA").size() +
                   ReadWhole(dir + "/qmxACCTS.DTA").size();
    std::string path = dir + "/qmxENTRY.DTA";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(path);
    struct stat st;
    if (fstat(fd, &st) != 0) Fail(path);
    EntryRec last;
    off_t at = st.st_size / off_t(sizeof last) * off_t(sizeof last) - off_t(sizeof last);
    if (at >= 0 && pread(fd, &last, sizeof last, at) != ssize_t(sizeof last)) Fail(path);
    close(fd);
    return total > 0 ? 0 : 1;
}

// The screen as the program draws it and as the host last presented it.
uint8_t Screen[25][80][2], Shown[25][80][2];

// One register line drawn into the cells, field by field.
void DrawLine(int row, const EntryRec& e) {
    std::memset(Screen[row], ' ', sizeof Screen[row]);
    std::memcpy(&Screen[row][2], e.Item.Chars, size_t(e.Item.Length()));
    std::memcpy(&Screen[row][12], e.Date.Chars, size_t(e.Date.Length()));
    std::memcpy(&Screen[row][22], e.Description.Chars, size_t(e.Description.Length()));
    std::memcpy(&Screen[row][71], e.Code.Chars, size_t(e.Code.Length()));
}

// The whole screen handed on, as a host that presents at every key wait does.
void Present(int row) {
    if (std::memcmp(Screen, Shown, sizeof Screen) != 0) std::memcpy(Shown, Screen, sizeof Screen);
    Presented = Presented + Shown[row][2][0];
}

int OpenEntries(const std::string& path, long& count) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(path);
    struct stat st;
    if (fstat(fd, &st) != 0) Fail(path);
    count = long(st.st_size / long(sizeof(EntryRec)));
    return fd;
}

void ReadEntry(int fd, long at, EntryRec& e, const std::string& path) {
    if (pread(fd, &e, sizeof e, off_t(at) * off_t(sizeof e)) != ssize_t(sizeof e)) Fail(path);
}

// A register step reads the record it arrives at and shows the screen once: the line
// drawn into the 25 x 80 cells and the whole screen handed on.
int Steps(const std::string& dir, long steps) {
    std::string path = dir + "/qmxENTRY.DTA";
    long count = 0;
    int fd = OpenEntries(path, count);
    if (count < 1) return 1;
    long at = count - 1, direction = -1;
    for (long s = 0; s < steps; ++s) {
        if (at + direction < 0 || at + direction >= count) direction = -direction;
        at += direction;
        EntryRec e;
        ReadEntry(fd, at, e, path);
        int row = 1 + int(at % 14);
        DrawLine(row, e);
        Present(row);
    }
    close(fd);
    return 0;
}

// A jump from one end of the register to the other reads every entry between them (the
// running balance moves by each) and shows one screen: the entry file read whole, its
// first or last 14 entries drawn, the screen handed on. The first jump also pays for the
// memory the file is read into, as any first read of it in a process does.
int Jumps(const std::string& dir, long jumps) {
    std::string path = dir + "/qmxENTRY.DTA";
    long count = 0;
    int fd = OpenEntries(path, count);
    if (count < 14) return 1;
    // Taken at the first jump, so that "jump DIR 0" times a process that reads nothing.
    std::vector<EntryRec> entries;
    size_t bytes = size_t(count) * sizeof(EntryRec);
    for (long j = 0; j < jumps; ++j) {
        entries.resize(size_t(count));
        char* p = reinterpret_cast<char*>(entries.data());
        for (size_t done = 0; done < bytes;) {
            ssize_t n = pread(fd, p + done, bytes - done, off_t(done));
            if (n <= 0) Fail(path);
            done += size_t(n);
        }
        long first = j % 2 ? 0 : count - 14;
        for (int line = 0; line < 14; ++line)
            DrawLine(1 + line, entries[size_t(first + line)]);
        Present(1);
    }
    close(fd);
    return 0;
}

// A page moves by 14 entries: 14 record reads and one screen of 14 lines.
int Pages(const std::string& dir, long pages) {
    std::string path = dir + "/qmxENTRY.DTA";
    long count = 0;
    int fd = OpenEntries(path, count);
    if (count < 28) return 1;
    long top = count - 14, direction = -14;
    for (long p = 0; p < pages; ++p) {
        if (top + direction < 0 || top + direction + 14 > count) direction = -direction;
        top += direction;
        for (int line = 0; line < 14; ++line) {
            EntryRec e;
            ReadEntry(fd, top + line, e, path);
            DrawLine(1 + line, e);
        }
        Present(1);
    }
    close(fd);
    return 0;
}

int Report(const std::string& dir, const std::string& lines, const std::string& out) {
    std::vector<EntryRec> entries = ReadRecords<EntryRec>(dir + "/qmxENTRY.DTA");
    std::vector<char> text = ReadWhole(lines);
    WriteBeside(out, text.data(), text.size());
    RenameOnto(dir, out);
    return entries.empty() ? 1 : 0;
}

// Full year, then month and day, then the Item text: the entry sort's order.
std::string_view Text(const uint8_t* chars, int length) {
    return {reinterpret_cast<const char*>(chars), size_t(length)};
}

bool Before(const EntryRec& a, const EntryRec& b) {
    auto century = [](const EntryRec& e) { return e.Date.Chars[6] < '7' ? 20 : 19; };
    if (century(a) != century(b)) return century(a) < century(b);
    int year = std::memcmp(a.Date.Chars + 6, b.Date.Chars + 6, 2);
    if (year != 0) return year < 0;
    int date = Text(a.Date.Chars, a.Date.Length()).compare(Text(b.Date.Chars, b.Date.Length()));
    if (date != 0) return date < 0;
    return Text(a.Item.Chars, a.Item.Length()) < Text(b.Item.Chars, b.Item.Length());
}

int Sort(const std::string& dir) {
    std::string path = dir + "/qmxENTRY.DTA";
    std::vector<char> bytes = ReadWhole(path);
    std::string backup = path + "~";
    WriteBeside(backup, bytes.data(), bytes.size());
    RenameOnto(dir, backup);
    std::vector<EntryRec> entries(bytes.size() / sizeof(EntryRec));
    std::memcpy(entries.data(), bytes.data(), entries.size() * sizeof(EntryRec));
    std::erase_if(entries, [](const EntryRec& e) { return EntryKind(e) == DeletedMark; });
    std::stable_sort(entries.begin(), entries.end(), Before);
    WriteBeside(path, entries.data(), entries.size() * sizeof(EntryRec));
    RenameOnto(dir, path);
    return 0;
}

void CountField(void*, size_t, void* fields) {
    ++*static_cast<size_t*>(fields);
}

int Import(const std::string& dir, const std::string& statement) {
    std::vector<char> text = ReadWhole(statement);
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_APPEND_NULL) != 0) Fail("csv_init");
    size_t fields = 0;
    if (csv_parse(&parser, text.data(), text.size(), CountField, nullptr, &fields) != text.size())
        Fail(statement);
    csv_fini(&parser, CountField, nullptr, &fields);
    csv_free(&parser);
    Presented = unsigned(fields);
    std::string path = dir + "/qmxENTRY.DTA";
    std::vector<EntryRec> entries = ReadRecords<EntryRec>(path);
    WriteBeside(path, entries.data(), entries.size() * sizeof(EntryRec));
    RenameOnto(dir, path);
    return 0;
}

double DecimalValue(const Decimal10& d) {
    double v = 0;
    for (int k = 9; k >= 1; --k)
        v = v * 100 + (d.Bytes[k] >> 4) * 10 + (d.Bytes[k] & 15);
    int exponent = (d.Bytes[0] & 0x7F) - 81;
    for (; exponent > 0; --exponent)
        v *= 10;
    for (; exponent < 0; ++exponent)
        v /= 10;
    return d.Bytes[0] & 0x80 ? -v : v;
}

template <int To, int From> void Copy(LStr<To>& to, const LStr<From>& from) {
    to.Set(Text(from.Chars, from.Length()));
}

int Convert(const std::string& dir) {
    std::vector<LegacyEntryRec> old = ReadRecords<LegacyEntryRec>(dir + "/rvdentry.dta");
    std::vector<LegacyAccountRec> oldAccount = ReadRecords<LegacyAccountRec>(dir + "/rvdaccts.dta");
    if (oldAccount.empty()) return 1;
    std::vector<EntryRec> entries(old.size());
    for (size_t i = 0; i < old.size(); ++i) {
        EntryRec& e = entries[i];
        std::memcpy(e.Reserved, old[i].Reserved, sizeof e.Reserved);
        Copy(e.Item, old[i].Item);
        Copy(e.Date, old[i].Date);
        Copy(e.Description, old[i].Description);
        e.Amount = ToReal6(DecimalValue(old[i].Amount));
        Copy(e.Code, old[i].Code);
        e.Cleared = old[i].Cleared;
    }
    AccountRec account{};
    Copy(account.AccountName, oldAccount[0].AccountName);
    account.NextCheck = ToReal6(DecimalValue(oldAccount[0].NextCheck));
    account.Balance = ToReal6(DecimalValue(oldAccount[0].Balance));
    WriteBeside(dir + "/qmxentry.dta", entries.data(), entries.size() * sizeof(EntryRec));
    WriteBeside(dir + "/qmxaccts.dta", &account, sizeof account);
    RenameOnto(dir, dir + "/qmxentry.dta");
    RenameOnto(dir, dir + "/qmxaccts.dta");
    if (rename((dir + "/rvdusers.dta").c_str(), (dir + "/qmxusers.dta").c_str()) != 0 ||
        rename((dir + "/rvdexpen.dta").c_str(), (dir + "/qmxexpen.dta").c_str()) != 0)
        Fail(dir + ": rename");
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "read" && argc > 3) return ReadFiles(argv[2], argc - 3, argv + 3);
    if (mode == "startup" && argc == 3) return StartUp(argv[2]);
    if (mode == "step" && argc == 4) return Steps(argv[2], std::atol(argv[3]));
    if (mode == "jump" && argc == 4) return Jumps(argv[2], std::atol(argv[3]));
    if (mode == "page" && argc == 4) return Pages(argv[2], std::atol(argv[3]));
    if (mode == "report" && argc == 5) return Report(argv[2], argv[3], argv[4]);
    if (mode == "sort" && argc == 3) return Sort(argv[2]);
    if (mode == "convert" && argc == 3) return Convert(argv[2]);
    if (mode == "import" && argc == 4) return Import(argv[2], argv[3]);
    std::fputs("usage: bench_floor read DIR FILE... | startup DIR | step DIR STEPS |\n"
               "       jump DIR JUMPS | page DIR PAGES | report DIR LINES OUT | sort DIR |\n"
               "       convert DIR | import DIR CSV\n",
               stderr);
    return 2;
}
