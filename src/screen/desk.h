// The desk tools every field can open: help, calculator, calendar and the
// expense-definition editor. They live above the screen layer (tools/ and
// categories/ define them); the field editors reach them only through this header.
#pragma once

// The pages of the help file, in the order help/CMakeLists.txt builds it.
constexpr int RegisterHelp = 0;   // the register and its new-entry line
constexpr int CategoriesHelp = 1; // the expense definitions editor
constexpr int TitlePage = 2;      // shown once at start-up, checked against the build's total
constexpr int MainKeysHelp = 3;   // the main keys and the fields: the help context at rest
constexpr int CalculatorHelp = 4;
constexpr int ReconcileHelp = 5;
constexpr int KeySummaryHelp = 6; // every key on one page
constexpr int ReportHelp = 7;     // the report dialog
// For ShowHelp: the page of the current HelpContext.
constexpr int CurrentHelp = -1;

// Shows help page page, or the current HelpContext's page for CurrentHelp.
void ShowHelp(int page);
void Calculator();
void ShowCalendar();
void ExpenseWindow();

// The help page shown for F1 from inside a field.
extern int HelpContext;
