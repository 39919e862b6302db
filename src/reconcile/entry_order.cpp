// Comparing entries by year, Item and date, and the Shell sort of the reconciliation
// and the entry sort.
#include "reconcile/entry_order.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace {
// The keys of one entry in the order they are compared.
struct SortKey {
    char Year[4];
    uint8_t YearLength;
    std::string_view First;
    std::string_view Second;

    std::string_view YearText() const { return {Year, YearLength}; }
};

std::string_view TextOf(const LStr<8>& s) {
    return {reinterpret_cast<const char*>(s.Chars), size_t(s.Length())};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

SortKey KeyOf(const EntryRec& e, EntryOrder order) {
    SortKey key{};
    std::string_view date = TextOf(e.Date);
    std::string_view yy = date.size() > 6 ? date.substr(6, 2) : std::string_view();
    if (yy.size() == 2 && IsDigit(yy[0]) && IsDigit(yy[1])) {
        bool last1900s = yy >= "69";
        key.Year[0] = last1900s ? '1' : '2';
        key.Year[1] = last1900s ? '9' : '0';
        key.Year[2] = yy[0];
        key.Year[3] = yy[1];
        key.YearLength = 4;
    } else {
        // A year that is not two digits keeps its characters; it never equals a full year.
        std::copy(yy.begin(), yy.end(), key.Year);
        key.YearLength = uint8_t(yy.size());
    }
    bool itemFirst = order == EntryOrder::YearItemDate;
    key.First = itemFirst ? TextOf(e.Item) : date;
    key.Second = itemFirst ? date : TextOf(e.Item);
    return key;
}

// std::string_view compares char as unsigned char, so these are byte-value comparisons.
bool Less(const SortKey& a, const SortKey& b) {
    if (int c = a.YearText().compare(b.YearText())) return c < 0;
    if (int c = a.First.compare(b.First)) return c < 0;
    return a.Second < b.Second;
}
} // namespace

bool InOrder(const EntryRec& a, const EntryRec& b, EntryOrder order) {
    return Less(KeyOf(a, order), KeyOf(b, order));
}

std::vector<int32_t> ShellSortOrder(const std::vector<const EntryRec*>& entries, EntryOrder order) {
    size_t n = entries.size();
    std::vector<SortKey> keys;
    keys.reserve(n);
    for (const EntryRec* e : entries)
        keys.push_back(KeyOf(*e, order));
    std::vector<int32_t> at(n);
    std::iota(at.begin(), at.end(), 0);
    auto less = [&keys](int32_t a, int32_t b) { return Less(keys[size_t(a)], keys[size_t(b)]); };

    // Each gap sorts its interleaved runs apart by insertion, which puts an item in
    // front of every equal one already placed: equal items end in the reverse of their
    // order in the run. Reversing the run and sorting it stably gives the same result
    // without the quadratic walk the insertion takes through many equal items.
    std::vector<int32_t> run;
    run.reserve(n);
    for (size_t gap = n / 2; gap > 0; gap /= 2) {
        for (size_t first = 0; first < gap; ++first) {
            run.clear();
            for (size_t p = first; p < n; p += gap)
                run.push_back(at[p]);
            std::reverse(run.begin(), run.end());
            std::stable_sort(run.begin(), run.end(), less);
            size_t p = first;
            for (int32_t index : run) {
                at[p] = index;
                p += gap;
            }
        }
    }
    return at;
}
