// Texts between a statement and the register: a payee (UTF-8) made a description in code page
// 437, a description shown in UTF-8, the key by which descriptions count as the same, and
// amounts as the import's table and messages show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The description a new entry gets from a payee: each character in code page 437, one that the
// code page lacks (or a byte that is not UTF-8) as "?", control characters as blanks; without
// surrounding blanks and cut to the 35 characters a description holds.
std::string RegisterDescription(std::string_view payee);
// Appends the first count characters of UTF-8 text, padded with blanks to count.
void AppendFitted(std::string& out, std::string_view utf8, size_t count);
// Cents as a signed amount with thousands separated: "-1,234.56".
std::string MoneyText(int64_t cents);
// Appends MoneyText(cents), after the blanks that right-align it in width.
void AppendMoney(std::string& out, int64_t cents, size_t width = 0);
