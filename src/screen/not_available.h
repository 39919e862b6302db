// The "Not Available here." notice of the keys a place does not offer.
#pragma once

// Shows the notice, waits for a key and drops any typed ahead.
void NotAvailable();
