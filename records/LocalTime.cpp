/*
 * Formats a time point as local ISO 8601 text with milliseconds and the UTC offset, which comes
 * from tm_gmtoff as filled in by localtime_r.
 */
#include "LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

std::string LocalTime::Iso(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto sinceEpoch = when.time_since_epoch();
    auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch);
    auto millis = duration_cast<milliseconds>(sinceEpoch - seconds).count();
    // Before 1970 the remainder is negative. For example, -0.250 s gives seconds 0 and millis
    // -250, which is borrowed into -1 s and 750 ms.
    if (millis < 0) {
        millis += 1000;
        seconds -= std::chrono::seconds(1);
    }
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    localtime_r(&t, &local);
    const long offset = local.tm_gmtoff;
    // The sign is printed separately from the magnitude, so an offset of -3600 s prints as -01:00.
    const long offsetMinutes = std::labs(offset) / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lld%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long long>(millis), offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return text;
}
