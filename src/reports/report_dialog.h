// The report screen (F4): the dialog that chooses the dates, the kind of report and its
// device, and runs the reports until Esc.
#pragma once

// Sorts the expense definitions by family, then shows the dialog and runs the report
// F10 asks for, until Esc in the dialog or at a report's end leaves. A disk report named
// after one of qmx's own files is refused on the prompt line, nothing written.
void ReportScreen();
// Draws the " Reports " dialog and runs its fields until ReportKey is F10 or Esc; the
// dialog window stays open for the caller to close.
void ReportDialog();
