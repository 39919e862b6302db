// The report dialog (not built yet: F4 does nothing for now).
#include "reports/report_dialog.h"

void ReportScreen() {}
