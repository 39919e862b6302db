// The system's clock, read for today's date.
#include "platform/calendar_date.h"

#include <ctime>

CalendarDate SystemDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
