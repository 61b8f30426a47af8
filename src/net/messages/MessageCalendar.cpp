/*
 * Each getter converts the time on its own through one shared helper and picks a single field from
 * the resulting local calendar record, so nothing is kept between calls.
 */
#include "net/messages/MessageCalendar.h"

#include <ctime>

namespace {

// The 64-bit local-time conversion refuses times before 1970; ours follows it.
bool CalendarLocalTime(int64_t time, std::tm* out) {
    if (time < 0) return false;
    const std::time_t t = static_cast<std::time_t>(time);
    // The reentrant variant fills the caller's record, so no static buffer is shared between
    // threads.
    return localtime_r(&t, out) != nullptr;
}

}  // namespace

int GetTimeYear(int64_t time) {
    std::tm tm{};
    return CalendarLocalTime(time, &tm) ? tm.tm_year + 1900 : 0;
}

int GetTimeMonth(int64_t time) {
    std::tm tm{};
    // tm_mon counts from 0, so January comes out as 1 and 0 stays free to mean a refused time.
    return CalendarLocalTime(time, &tm) ? tm.tm_mon + 1 : 0;
}

int GetTimeDay(int64_t time) {
    std::tm tm{};
    return CalendarLocalTime(time, &tm) ? tm.tm_mday : 0;
}

int GetTimeHour(int64_t time) {
    std::tm tm{};
    return CalendarLocalTime(time, &tm) ? tm.tm_hour : -1;
}

int GetTimeMinute(int64_t time) {
    std::tm tm{};
    return CalendarLocalTime(time, &tm) ? tm.tm_min : -1;
}

int GetTimeSecond(int64_t time) {
    std::tm tm{};
    return CalendarLocalTime(time, &tm) ? tm.tm_sec : -1;
}
