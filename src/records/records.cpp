// The kind rule shared by every balance computation.
#include "records/records.h"

double EntryEffect(const EntryRec& e) {
    uint8_t kind = EntryKind(e);
    if (kind == 'D') return RealValue(e.Amount);
    if ((kind >= '0' && kind <= '9') || kind == 'S' || kind == 'M') return -RealValue(e.Amount);
    return 0.0;
}
