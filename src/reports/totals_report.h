// The totals report: deposits, expenses and net per expense definition, a subtotal
// block per family, the entries whose code has no definition, and the grand totals.
#pragma once

void TotalsReport();
