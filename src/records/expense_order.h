// The orders of the expense definitions: by ID code, by family then definition, by definition.
//
// The order is plain byte comparison of the texts, no case folding and no trimming. The
// category sort puts the table in these orders, and the totals report books an entry to the
// first definition of its code in family order: the export books it there too.
#pragma once

#include "records/records.h"

enum class ExpenseOrder {
    ByIdCode,
    ByFamily, // then by Definition within a family
    ByDefinition,
};

// True when a comes strictly before b in the order.
bool SortsBefore(ExpenseOrder order, const ExpenseDef& a, const ExpenseDef& b);
