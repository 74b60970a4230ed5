/*
 * Checks Util's conversions between dates and Unix seconds, its current timestamp and its time
 * zone offset. Dates are built from calendar parts without a zone, so the conversions can be
 * compared with fixed numbers on any machine. Only the offset test depends on the process's zone,
 * which a scope object sets and restores.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "data/Util.h"

namespace varn {
namespace {

using namespace std::chrono;

Util::DateTime At(year_month_day day, hours h, minutes m, seconds s, Util::Ticks extra = Util::Ticks(0)) {
    // Local days carry no zone, so the parts are added up as given and nothing shifts them.
    return Util::DateTime(local_days(day)) + h + m + s + extra;
}

// The fractions before 1970 show the rounding: less than a second before the epoch gives 0 and
// between one and two gives -1, where rounding down would give -1 and -2. The last row is one
// above the 32-bit maximum.
TEST(UtilTimeTest, ToUnixTimestampRoundsTowardZero) {
    const std::pair<Util::DateTime, int64_t> cases[] = {
        {At(1970y / 1 / 1, 0h, 0min, 0s), 0},
        {At(1970y / 1 / 1, 0h, 0min, 1s), 1},
        {At(1969y / 12 / 31, 23h, 59min, 59s, Util::Ticks(5'000'000)), 0},
        {At(1969y / 12 / 31, 23h, 59min, 58s, Util::Ticks(5'000'000)), -1},
        {At(1970y / 1 / 1, 0h, 0min, 1s, Util::Ticks(9'999'999)), 1},
        {At(2038y / 1 / 19, 3h, 14min, 8s), 2147483648},
    };
    for (const auto& [time, seconds] : cases) EXPECT_EQ(Util::ToUnixTimestamp(time), seconds) << seconds;
}

TEST(UtilTimeTest, FromUnixTimestampInvertsIt) {
    EXPECT_EQ(Util::FromUnixTimestamp(0), At(1970y / 1 / 1, 0h, 0min, 0s));
    EXPECT_EQ(Util::FromUnixTimestamp(86'401), At(1970y / 1 / 2, 0h, 0min, 1s));
    EXPECT_EQ(Util::FromUnixTimestamp(-1), At(1969y / 12 / 31, 23h, 59min, 59s));
    for (const int64_t s : {int64_t{0}, int64_t{1'700'000'000}, int64_t{-86'400}})
        EXPECT_EQ(Util::ToUnixTimestamp(Util::FromUnixTimestamp(s)), s);
    // So many seconds do not fit the date type, and the call must throw, not wrap around.
    EXPECT_THROW(Util::FromUnixTimestamp(int64_t{1} << 60), std::out_of_range);
}

TEST(UtilTimeTest, CurrentTimestampIsTodaysUtcTime) {
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // The expected value is cut to 32 bits before the comparison; five seconds allow for a slow
    // machine between the two clock reads.
    EXPECT_NEAR(static_cast<double>(Util::CurrentUTCTimestamp()),
                static_cast<double>(static_cast<int32_t>(now)), 5.0);
}

// Runs the check with the process's time zone set to a POSIX zone description, then restores it.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        // Copied before setenv runs, since the pointer from getenv may not survive a change of the
        // variable.
        if (const char* old = std::getenv("TZ")) saved = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new value of TZ.
        tzset();
    }
    ~TimeZoneScope() {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty if TZ was not set at all, which the destructor restores by removing the variable; a TZ
    // set to an empty text is kept as such.
    std::optional<std::string> saved;
};

// Offsets are hours east with halves rounded away from zero: 5:45 is 5.75 and gives 5.8, and three
// minutes are 0.05 and give 0.1 or -0.1.
TEST(UtilTimeTest, GetTimeZoneRoundsToOneDecimal) {
    // POSIX zones count west of Greenwich as positive.
    const std::pair<const char*, double> cases[] = {
        {"NPT-5:45", 5.8}, {"IST-5:30", 5.5}, {"NST3:30", -3.5},
        {"UTC0", 0.0},     {"XXX-0:03", 0.1}, {"YYY0:03", -0.1},
    };
    for (const auto& [zone, hours] : cases) {
        // Lives for one pass of the loop, so the old zone is back before the next one is set.
        const TimeZoneScope scope(zone);
        EXPECT_DOUBLE_EQ(Util::GetTimeZone(), hours) << zone;
    }
}

}  // namespace
}  // namespace varn
