// The report dialog (F4): choosing the report, its dates and its output.
#pragma once

void ReportScreen();
