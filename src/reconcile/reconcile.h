// Reconciliation of the register against the bank statement (F2).
#pragma once

void Reconcile();
