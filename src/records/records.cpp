// The kind rule shared by every balance computation.
#include "records/records.h"

double EntryEffect(const EntryRec& e) {
    int sign = EffectSign(e);
    if (sign == 0) return 0.0;
    return sign > 0 ? RealValue(e.Amount) : -RealValue(e.Amount);
}
