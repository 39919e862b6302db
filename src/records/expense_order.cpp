// Comparing expense definitions by the texts of each order.
#include "records/expense_order.h"

#include <algorithm>

namespace {
// Bytes compare unsigned, so those above 127 sort after ASCII, and a prefix comes first: "CAR"
// before "CARS".
template <int N> bool Less(const LStr<N>& a, const LStr<N>& b) {
    return std::lexicographical_compare(a.Chars, a.Chars + a.Length(), b.Chars,
                                        b.Chars + b.Length());
}

template <int N> bool Same(const LStr<N>& a, const LStr<N>& b) {
    // Unlike LStr's ==, this ignores stale bytes past the length, which could make equal texts
    // differ.
    return a.Length() == b.Length() && std::equal(a.Chars, a.Chars + a.Length(), b.Chars);
}
} // namespace

bool SortsBefore(ExpenseOrder order, const ExpenseDef& a, const ExpenseDef& b) {
    switch (order) {
    case ExpenseOrder::ByIdCode: return Less(a.IdCode, b.IdCode);
    case ExpenseOrder::ByFamily:
        // Without the Same test, a and b could each sort before the other, which std::sort does
        // not allow.
        return Less(a.Family, b.Family) ||
               (Same(a.Family, b.Family) && Less(a.Definition, b.Definition));
    case ExpenseOrder::ByDefinition: return Less(a.Definition, b.Definition);
    }
    return false;
}
