// Calendar arithmetic for the import's dates.
#include "import/posted_days.h"

// Howard Hinnant's days_from_civil: March-based years make the leap day the last of a year.
int64_t DayNumber(const PostedDay& day) {
    int64_t y = day.Year - (day.Month <= 2);
    // Division truncates toward zero, so negative years are shifted first: y = -1 gives era -1,
    // not 0.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days since March 1: January 1 is month 10, (153 * 10 + 2) / 5 = 306.
    int64_t doy = (153 * (day.Month + (day.Month > 2 ? -3 : 9)) + 2) / 5 + day.Day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

bool FitsRegisterDate(const PostedDay& day) {
    return day.Year >= FirstStoredYear && day.Year <= LastStoredYear;
}
