// The "Not Available here." notice.
#include "screen/not_available.h"

#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

// Opens a small window, waits for one key, empties the keyboard queue and closes the window, which
// restores what it covered.
void NotAvailable() {
    OpenWindow(18, 10, 5, 25, ClassForeground(5), ClassBackground(5), ClassForeground(5),
               ClassBackground(5), 2);
    PutLine("  Not Available here.");
    PutText("  Press a key...");
    GetKey();
    while (KeyWaiting())
        GetKey();
    CloseWindow();
}
