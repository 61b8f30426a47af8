#pragma once
// Calendar parts of a 64-bit time value (seconds since 1970, local time), for the tooltips of
// time-limited items. A value the conversion refuses (negative among them) gives 0 for the date
// parts and -1 for the time parts.
#include <cstdint>

int GetTimeYear(int64_t time);
int GetTimeMonth(int64_t time);  // 1..12
int GetTimeDay(int64_t time);
int GetTimeHour(int64_t time);  // 0..23
int GetTimeMinute(int64_t time);
int GetTimeSecond(int64_t time);
