// The benchmarks' household register, made from a fixed seed.
#include "household.h"

#include <algorithm>
#include <cstdio>

namespace {
// A small generator of our own: the standard library's distributions differ between
// implementations, and the data must not.
struct Random {
    // Holds the seed at first, then moves on with each draw. The same seed therefore repeats the
    // same sequence.
    uint64_t State;
    // Adds a fixed step to State and scrambles a copy of the sum, so the mixing never feeds back
    // into State. The arithmetic relies on unsigned 64-bit wraparound.
    uint64_t Next() {
        uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive, since it is the divisor.
    int Below(int n) { return int(Next() % uint64_t(n)); }
    // Both ends are included: Between(1, 30) adds 0 to 29 to 1.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
};

// Prefix has three letters, which leaves room for two digits in a five-character code.
struct Family {
    const char* Name;
    const char* Prefix;
    const char* Title;
};

constexpr Family Families[] = {
    {"AUTO", "AUT", "Auto"},      {"HOME", "HOM", "House"},         {"FOOD", "FOO", "Food"},
    {"UTIL", "UTI", "Utilities"}, {"HLTH", "HLT", "Health"},        {"INSUR", "INS", "Insurance"},
    {"TAX", "TAX", "Taxes"},      {"FUN", "FUN", "Entertainment"},  {"TRAVL", "TRA", "Travel"},
    {"KIDS", "KID", "Children"},  {"PETS", "PET", "Pets"},          {"GIFT", "GIF", "Gifts"},
    {"EDUC", "EDU", "Education"}, {"CLOTH", "CLO", "Clothing"},     {"DEBT", "DEB", "Loans"},
    {"SAVE", "SAV", "Savings"},   {"INVST", "INV", "Investments"},  {"GIVE", "GIV", "Charity"},
    {"HOBBY", "HOB", "Hobbies"},  {"PERS", "PER", "Personal care"}, {"OFFIC", "OFF", "Office"},
    {"GARDN", "GAR", "Garden"},   {"REPR", "REP", "Repairs"},       {"BANK", "BAN", "Bank"},
    {"INCOM", "INC", "Income"},
};
constexpr int FamilyCount = sizeof Families / sizeof Families[0];
constexpr int CodesPerFamily = 10;
constexpr int IncomeFamily = FamilyCount - 1;
constexpr int BankFamily = FamilyCount - 2;
// The balance each pay brings the account back to, give or take; between two pays the
// household spends a few hundred. Amounts are those of a checkbook of some $25,000 a year,
// so that even the totals of a full register, 37 years of it, stay within the report's
// columns (999,999.99).
constexpr int64_t PaidUpBalance = 150000;

// Whom each family's money goes to (or, for income, comes from), in family order.
const char* const Payees[FamilyCount] = {
    "Shell Oil",
    "First Federal Mortgage",
    "Safeway",
    "Pacific Gas & Electric",
    "Dr. Hernandez",
    "State Farm",
    "IRS",
    "Cinema 8",
    "United Airlines",
    "Little Acorns Daycare",
    "PetSmart",
    "Hallmark",
    "Community College",
    "J.C. Penney",
    "First Federal Loan",
    "Savings transfer",
    "Vanguard",
    "Red Cross",
    "Hobby Lobby",
    "Supercuts",
    "Office Depot",
    "Green Thumb Nursery",
    "Ace Hardware",
    "Service charge",
    "Acme Corp payroll",
};

// Definitions and entries both build their codes here, so they match. The index counts from 0 but
// the code from 1: family 0, index 0 gives AUT01.
std::string CodeOf(int family, int index) {
    char code[8];
    std::snprintf(code, sizeof code, "%s%02d", Families[family].Prefix, index + 1);
    return code;
}

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
int DaysFrom(int y, int m, int d) {
    // January and February count as part of the year before, so years begin in March and a leap
    // day falls at the end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down to their
    // 400-year era.
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 the era is 4 and doe is 135080, which gives 0.
    return era * 146097 + doe - 719468;
}

void CivilFrom(int days, int& y, int& m, int& d) {
    days += 719468;
    int era = (days >= 0 ? days : days - 146096) / 146097;
    int doe = days - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year of the era,
    // 0 to 399.
    int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
    // next civil year. Day 0 gives doy 306 and mp 10, hence 1970-01-01.
    int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}
} // namespace

std::vector<HouseholdDefinition> HouseholdDefinitions() {
    std::vector<HouseholdDefinition> defs;
    for (int f = 0; f < FamilyCount; ++f)
        for (int i = 0; i < CodesPerFamily; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%s, kind %d", Families[f].Title, i + 1);
            defs.push_back({Families[f].Name, CodeOf(f, i), text});
        }
    // Entered over the years as needs came up, not family by family.
    Random random{7};
    // A Fisher-Yates shuffle from the end. The draw includes i itself, so an element may stay
    // where it is.
    for (size_t i = defs.size() - 1; i > 0; --i)
        std::swap(defs[i], defs[size_t(random.Below(int(i + 1)))]);
    return defs;
}

std::vector<HouseholdEntry> HouseholdEntries(int n) {
    Random random{20170101};
    // A busy household writes some 900 entries a year; a full register reaches back
    // into the 1990s, so its dates cross the century.
    int years = std::clamp((n + 899) / 900, 3, 37);
    const int first = DaysFrom(2027 - years, 1, 1);
    const int last = DaysFrom(2026, 12, 20);
    std::vector<HouseholdEntry> entries;
    entries.reserve(size_t(n));
    int check = 1001;
    int64_t balance = 0;
    for (int i = 0; i < n; ++i) {
        HouseholdEntry e{};
        int day = first + int(int64_t(i) * (last - first) / (n > 1 ? n - 1 : 1));
        // Now and then an entry is written down weeks after it happened.
        if (random.Below(100) < 8) day -= random.Between(1, 30);
        if (day < first) day = first;
        CivilFrom(day, e.Year, e.Month, e.Day);

        int r = random.Below(100);
        int family = random.Below(IncomeFamily);
        if (r < 10) {
            e.Kind = EntryKindOf::Deposit;
            family = IncomeFamily;
            // Pay matches what went out since the last one, so the balance neither runs
            // away nor into the red for long.
            int64_t extra = random.Between(300, 2500) + random.Below(100);
            e.Cents = std::max<int64_t>(extra, PaidUpBalance - balance + extra);
        } else if (r < 62) {
            e.Kind = EntryKindOf::Check;
            e.CheckNumber = check++;
            e.Cents =
                random.Below(10) == 0 ? random.Between(8000, 25000) : random.Between(500, 4000);
        } else if (r < 84) {
            e.Kind = EntryKindOf::Machine;
            e.Cents = random.Between(1, 2) * 2000;
        } else if (r < 89) {
            e.Kind = EntryKindOf::Service;
            family = BankFamily;
            e.Cents = random.Between(100, 1000);
        } else {
            e.Kind = EntryKindOf::Assign;
            e.Cents = random.Between(500, 4000);
        }
        e.Code =
            random.Below(100) == 0 ? UnknownCode : CodeOf(family, random.Below(CodesPerFamily));
        e.Deleted = random.Below(100) < 3;
        std::string payee = Payees[family];
        if (e.Kind == EntryKindOf::Deposit || random.Below(3) == 0)
            payee += " " + std::to_string(e.Month) + "/" + std::to_string(e.Year % 100);
        e.Description = payee.substr(0, 35);
        // The bank's statements have caught up with all but the last two months, and a
        // few old checks were never cashed.
        e.Cleared = day < last - 60 ? random.Below(100) >= 2 : false;
        balance += BalanceEffect(e);
        entries.push_back(e);
    }
    return entries;
}

int64_t BalanceEffect(const HouseholdEntry& e) {
    // Tested before the kind, so a deleted deposit adds nothing.
    if (e.Deleted) return 0;
    switch (e.Kind) {
    case EntryKindOf::Deposit: return e.Cents;
    case EntryKindOf::Assign: return 0;
    default: return -e.Cents;
    }
}

std::string ItemText(const HouseholdEntry& e) {
    std::string item;
    switch (e.Kind) {
    case EntryKindOf::Check: item = std::to_string(e.CheckNumber); break;
    case EntryKindOf::Deposit: item = "Deposit "; break;
    case EntryKindOf::Service: item = "Service "; break;
    case EntryKindOf::Machine: item = "Machine "; break;
    case EntryKindOf::Assign: item = "Assign  "; break;
    }
    // The kind words fill eight characters, so the mark pushes out a trailing blank: "Deposit "
    // becomes "*Deposit". A check number is short enough to stay whole.
    return e.Deleted ? ("*" + item).substr(0, 8) : item;
}

std::string DateText(const HouseholdEntry& e) {
    char text[16];
    // The century is dropped, so 1999 gives 99 and 2026 gives 26.
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", e.Month, e.Day, e.Year % 100);
    return text;
}
