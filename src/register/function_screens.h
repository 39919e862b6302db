// The two F-key screens that the new-entry prompt opens beside the desk tools: the
// reports (F4, reports/report_dialog.h) and the setup screen (F7, settings/setup_screen.h).
// Both stand above the register, which reaches them only through this header.
#pragma once

void ReportScreen();
bool SetupScreen();
