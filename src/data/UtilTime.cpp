/*
 * Converts between date-times and Unix seconds by measuring tick distances from one shared epoch
 * value; only GetTimeZone consults the local zone.
 */
#include "data/UtilTime.h"

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

namespace varn {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

UtilTime::DateTime UnixEpoch() {
    return UtilTime::DateTime(std::chrono::local_days(std::chrono::year(1970) / 1 / 1));
}

}  // namespace

int64_t UtilTime::ToUnixTimestamp(DateTime t) {
    return (t - UnixEpoch()).count() / kTicksPerSecond;
}

UtilTime::DateTime UtilTime::FromUnixTimestamp(int64_t seconds) {
    // The calendar's range: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.
    constexpr int64_t kFirst = -62'135'596'800;
    // Checked before the addition: kLast in ticks is about 2.5e18, which fits in 64 bits, while an
    // arbitrary count could overflow.
    constexpr int64_t kLast = 253'402'300'799;
    if (seconds < kFirst || seconds > kLast)
        throw std::out_of_range("Util::FromUnixTimestamp: " + std::to_string(seconds) +
                                " s is beyond the calendar");
    return UnixEpoch() + std::chrono::seconds(seconds);
}

double UtilTime::GetTimeZone() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double hours = static_cast<double>(local.tm_gmtoff) / 3600.0;
    // An offset of 5.75 hours becomes 57.5, rounds to 58 and returns 5.8.
    return std::round(hours * 10.0) / 10.0;
}

UtilTime::DateTime UtilTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpoch() + std::chrono::duration_cast<Ticks>(sinceEpoch);
}

int UtilTime::CurrentUTCTimestamp() {
    // The unsigned step keeps the low 32 bits, so 2147483648 wraps to -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(ToUnixTimestamp(UtcNow())));
}

}  // namespace varn
