// The desk tools every field can open: help, calculator, calendar and the
// expense-definition editor. They live above the screen layer (tools/ and
// categories/ define them); the field editors reach them only through this header.
#pragma once

// Shows help page page; a negative page means the current HelpContext.
void ShowHelp(int page);
void Calculator();
void ShowCalendar();
void ExpenseWindow();

// The help page shown for F1 from inside a field.
extern int HelpContext;

// The two screens the new-entry prompt opens beside the desk tools, defined by reports/
// (report_dialog.h) and settings/ (setup_screen.h); the register reaches them only here.
void ReportScreen();
bool SetupScreen();
