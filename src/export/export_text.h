// Texts of the data files made safe for a journal or a CSV field: amounts in cents to
// decimals, "MM-DD-YY" dates to full calendar dates, and the UTF-8 of a record's text
// (Cp437ToUtf8, where the code page's control codes become the glyphs the PC shows) shaped
// for a journal. Every function here gives text without control characters or line ends.
#pragma once

#include "records/stored_date.h"

#include <string>
#include <string_view>

// Cents as a decimal with two places, "-" before a negative value: 123456 is "1234.56".
// A fraction of a cent is rounded as RoundCents rounds it.
std::string CentsText(double cents);
// The whole number of cents an amount is shown as on qmx's screens and reports: the cents
// divided by 100, a half rounded away from zero on that quotient's exact value (12.5 cents
// show as 0.13, but 1.5 as 0.01, since 0.015 is 0.01499... in binary).
double RoundCents(double cents);

// A stored date whose day its month does not have (qmx's date field takes 02-30-26), as the
// last day of that month; false for any other text, a real day among them.
bool ParseDateAtMonthEnd(std::string_view text, CalendarDate& date);
CalendarDate DayBefore(CalendarDate date);

// A journal's account names end at two spaces and split at colons; a name part keeps its
// words with one space between them, and an empty part is named by placeholder.
std::string AccountPart(std::string_view utf8, std::string_view placeholder);
// A payee runs to the end of the line, but hledger starts a comment at any semicolon.
std::string PayeeText(std::string_view utf8);
// A transaction code is read up to its closing parenthesis.
std::string CodeText(std::string_view utf8);

// One CSV field: quoted when it holds a quote, a comma, a line end or leading or trailing
// blanks, with its quotes doubled.
std::string CsvField(std::string_view utf8);
