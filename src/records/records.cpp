// The kind rule shared by every balance computation.
#include "records/records.h"

double EntryEffect(const EntryRec& e) {
    switch (ClassOfKind(EntryKind(e))) {
    case EntryClass::Deposit: return RealValue(e.Amount);
    case EntryClass::Check:
    case EntryClass::Service:
    case EntryClass::Machine: return -RealValue(e.Amount);
    default: return 0.0;
    }
}
