// Comparing entries by year, Item and date, and the Shell sort of the reconciliation
// and the entry sort.
//
// The sort runs the gaps as the procedure does, on keys packed once into words that
// compare as the texts do. Two shortcuts leave every run exactly as the literal
// insertion would: items equal to the highest so far are put in place together, and a
// run that would take many moves is sorted outright in the order the insertion gives.
#include "register/entry_order.h"

#include "records/stored_date.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace {
// The keys of one entry in the order they are compared; the two texts are the Item and
// the date in the order's turn.
struct SortKey {
    char Year[4];
    uint8_t YearLength;
    const LStr<8>* First;
    const LStr<8>* Second;

    std::string_view YearText() const { return {Year, YearLength}; }
};

std::string_view TextOf(const LStr<8>& s) {
    return {reinterpret_cast<const char*>(s.Chars), size_t(s.Length())};
}

SortKey KeyOf(const EntryRec& e, EntryOrder order) {
    SortKey key{};
    std::string_view date = TextOf(e.Date);
    std::string_view yy = date.size() > 6 ? date.substr(6, 2) : std::string_view();
    YearText year = SortYear(yy);
    std::copy(year.Chars, year.Chars + 4, key.Year);
    key.YearLength = year.Length;
    bool itemFirst = order == EntryOrder::YearItemDate;
    key.First = itemFirst ? &e.Item : &e.Date;
    key.Second = itemFirst ? &e.Date : &e.Item;
    return key;
}

// std::string_view compares char as unsigned char, so these are byte-value comparisons.
bool Less(const SortKey& a, const SortKey& b) {
    if (int c = a.YearText().compare(b.YearText())) return c < 0;
    if (int c = TextOf(*a.First).compare(TextOf(*b.First))) return c < 0;
    return TextOf(*a.Second) < TextOf(*b.Second);
}

// The keys as 24 bytes read as three big-endian words: the year (4 bytes), the first
// text (8) and the second (8), each zero-padded and followed by its length, then a zero.
// A text that another begins pads with zeros where the other has bytes of at least
// zero, and the lengths settle a tie of the pads, so the words order the keys as the
// texts do.
struct PackedKey {
    uint64_t Words[3];
};

bool operator==(const PackedKey& a, const PackedKey& b) {
    return a.Words[0] == b.Words[0] && a.Words[1] == b.Words[1] && a.Words[2] == b.Words[2];
}

bool operator<(const PackedKey& a, const PackedKey& b) {
    if (a.Words[0] != b.Words[0]) return a.Words[0] < b.Words[0];
    if (a.Words[1] != b.Words[1]) return a.Words[1] < b.Words[1];
    return a.Words[2] < b.Words[2];
}

template <typename Word> Word BigEndian(const void* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little)
        return sizeof word == 8 ? Word(__builtin_bswap64(word)) : Word(__builtin_bswap32(word));
    return word;
}

// A text's eight places as a big-endian word, zero past its length.
uint64_t TextWord(const LStr<8>& s) {
    int length = s.Length();
    return length == 0 ? 0 : BigEndian<uint64_t>(s.Chars) & ~uint64_t(0) << 8 * (8 - length);
}

PackedKey PackKey(const SortKey& key) {
    uint64_t year = BigEndian<uint32_t>(key.Year);
    uint64_t first = TextWord(*key.First);
    uint64_t second = TextWord(*key.Second);
    uint64_t firstLength = uint64_t(key.First->Length());
    uint64_t secondLength = uint64_t(key.Second->Length());
    return {{year << 32 | uint64_t(key.YearLength) << 24 | first >> 40,
             first << 24 | firstLength << 16 | second >> 48, second << 16 | secondLength << 8}};
}

struct Item {
    PackedKey Key;
    uint32_t Index;
};

bool KeyBelow(const Item& a, const Item& b) {
    return a.Key < b.Key;
}

// One gap's run: every gap-th item from the first, sorted where it stands.
struct Run {
    Item* First;
    size_t Gap;
    size_t Count;

    Item& operator[](size_t k) const { return First[k * Gap]; }
};

void Reverse(const Run& run, size_t from, size_t to) {
    for (; from + 1 < to; ++from, --to)
        std::swap(run[from], run[to - 1]);
}

// Items that came at the end equal to the highest so far, still in the order they
// came, go where the insertion puts each of them: in front of the items equal to them
// before them, which begin at top.
void SettleWaiting(const Run& run, size_t top, size_t end, size_t waiting) {
    Reverse(run, top, end);
    Reverse(run, top + waiting, end);
}

// The insertion of one run, where an item moves down past every item that is not in
// order before it, up to a budget of moves: how many of its first items it has put in
// order, all of them unless the budget ran out. Equal items make that walk quadratic,
// so items that only join the block of the highest at the end wait there and are put
// in place together, once another item comes or the run ends.
size_t InsertRun(const Run& run, size_t budget) {
    size_t moves = 0;
    size_t top = 0;     // where the items equal to the highest so far begin
    size_t waiting = 0; // such items at the end, still in the order they came
    for (size_t i = 1; i < run.Count; ++i) {
        // An item above the highest stays where it is: most of them, in the later gaps.
        if (waiting == 0 && run[i - 1].Key < run[i].Key) {
            top = i;
            continue;
        }
        Item item = run[i];
        if (item.Key == run[i - 1].Key) {
            ++waiting;
            continue;
        }
        if (waiting > 0) {
            SettleWaiting(run, top, i, waiting);
            moves += i - top;
            waiting = 0;
            if (run[i - 1].Key < item.Key) {
                top = i;
                continue;
            }
        }
        // Below the highest: the item passes that whole block, which moves up by one.
        size_t j = i;
        for (; j > 0 && !(run[j - 1].Key < item.Key); --j)
            run[j] = run[j - 1];
        run[j] = item;
        ++top;
        moves += i - j;
        if (moves > budget) return i + 1;
    }
    if (waiting > 0) SettleWaiting(run, top, run.Count, waiting);
    return run.Count;
}

// More moves than this and sorting the run outright is cheaper.
size_t MoveBudget(size_t count) {
    return 8 * count + 64;
}

// The rest of a run the insertion gave up on after its first done items. Insertion
// puts equal items in the reverse of the order they came, so the run ends as the rest
// reversed, then the items done, sorted stably.
void SortRest(const Run& run, size_t done, std::vector<Item>& spare) {
    spare.clear();
    for (size_t k = run.Count; k > done; --k)
        spare.push_back(run[k - 1]);
    for (size_t k = 0; k < done; ++k)
        spare.push_back(run[k]);
    std::stable_sort(spare.begin(), spare.end(), KeyBelow);
    for (size_t k = 0; k < run.Count; ++k)
        run[k] = spare[k];
}
} // namespace

bool InOrder(const EntryRec& a, const EntryRec& b, EntryOrder order) {
    return Less(KeyOf(a, order), KeyOf(b, order));
}

std::vector<int32_t> ShellSortOrder(const std::vector<const EntryRec*>& entries, EntryOrder order) {
    size_t n = entries.size();
    std::vector<Item> items(n);
    for (size_t k = 0; k < n; ++k)
        items[k] = {PackKey(KeyOf(*entries[k], order)), uint32_t(k)};
    // Each gap sorts its interleaved runs apart.
    std::vector<Item> spare;
    spare.reserve(n);
    for (size_t gap = n / 2; gap > 0; gap /= 2) {
        for (size_t first = 0; first < gap; ++first) {
            Run run{items.data() + first, gap, (n - first + gap - 1) / gap};
            size_t done = InsertRun(run, MoveBudget(run.Count));
            if (done < run.Count) SortRest(run, done, spare);
        }
    }
    std::vector<int32_t> at(n);
    for (size_t p = 0; p < n; ++p)
        at[p] = int32_t(items[p].Index);
    return at;
}
