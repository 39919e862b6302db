// The statement's own balance during the reconciliation: the closing balance of the last bank
// statement qmximport read into the data directory, or one typed from a paper statement, shown
// on the bottom line of the register window's frame beside how far the left box is from it.
//
// The line hides nothing the reconciliation shows: it takes the place of the frame's rule,
// which it gives back when the reconciliation ends, and keeps to a row a terminal of 24 rows
// always shows.
#pragma once

#include "import/statement.h"
#include "platform/host.h"

#include <optional>

struct StatementBalanceLine {
    std::optional<StatementBalance> Balance; // the statement's, when one is known
    int Row = 0, Left = 0, Width = 0;        // where the frame's bottom rule runs
    ScreenCell Rule[ScreenCols];             // the rule as it was
};

// Takes the balance from qmximport's record (none when nothing imported gave one, or the
// record cannot be read as one) and keeps the rule below the current window.
StatementBalanceLine OpenBalanceLine();
// The balance, its day and the difference to the running balance (the left box), "in step"
// when there is none; without a balance, how to type one.
void ShowBalanceLine(const StatementBalanceLine& line);
// S: a balance typed in a field on the prompt line, Enter, Tab or F10 keeping it; Esc, or no
// digits typed, leaves the balance as it was.
void TypeStatementBalance(StatementBalanceLine& line);
// Gives the frame its rule back.
void CloseBalanceLine(const StatementBalanceLine& line);
