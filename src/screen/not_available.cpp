// The "Not Available here." notice.
#include "screen/not_available.h"

#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

// Pops up a small framed window in the warning colours and closes it after one key.
void NotAvailable() {
    OpenClassWindow(18, 10, 5, 25, WarningColours, 2);
    PutLine("  Not Available here.");
    PutText("  Press a key...");
    WaitForKey();
    CloseWindow();
}
