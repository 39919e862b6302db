// Reconciliation of the register against the bank statement (F2).
//
// While it runs, RunningBalance holds the statement balance: the book balance with
// every item still outstanding taken back out. It is Account.Balance again at the end.
#pragma once

// Lists the entries that have not cleared the bank, in the register window, and lets
// the user mark them; F10 writes the marks, Esc leaves without them. Called from the
// main loop with the register window current and the entry file open.
void Reconcile();
