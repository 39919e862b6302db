// Reconciliation (not built yet: F2 does nothing for now).
#include "reconcile/reconcile.h"

void Reconcile() {}
