// Amounts as banks' CSV exports write them: a currency symbol or code before or after the
// number, a sign before or after it or parentheses for money out, and the whole units grouped
// by three.
#pragma once

#include "import/statement_text.h"

#include <string_view>

// Reads, blanks around each part allowed:
//   [sign] [currency] [sign] number [sign] [currency] [sign], or the same inside "( )"
// with at most one sign (or the parentheses, which are minus) and one currency, which is a
// symbol ("$", "£", "€", "US$", ...) or a code of three capital letters ("USD"). The number
// is digits with decimalMark and at most two decimals; its whole units may be grouped by
// three with one of ",", ".", "'", a blank or a no-break space that is not the decimal mark.
CentsReading ReadExportCents(std::string_view text, char decimalMark);
