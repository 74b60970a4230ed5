// Util's time conversions: calendar date-times in 100 ns ticks and Unix timestamps.
#pragma once

#include <chrono>
#include <cstdint>

namespace varn {

class UtilTime {
public:
    // A date-time as written on a calendar, in 100 ns ticks, tied to no time zone.

    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using DateTime = std::chrono::local_time<Ticks>;

    // Whole seconds since 1970-01-01 00:00:00, rounded toward zero; no time-zone conversion.
    static int64_t ToUnixTimestamp(DateTime t);
    // 1970-01-01 00:00:00 plus the seconds; beyond the years 1 to 9999 is an error.
    static DateTime FromUnixTimestamp(int64_t seconds);
    // The local offset from UTC in hours, rounded to one decimal (halves away from zero).
    static double GetTimeZone();
    static DateTime UtcNow();
    // ToUnixTimestamp of the current UTC time, cut to 32 bits.
    static int CurrentUTCTimestamp();
};

}  // namespace varn
