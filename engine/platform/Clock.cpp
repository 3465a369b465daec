/*
 * Converts between calendar fields, ISO text and Unix seconds, and reads the system's time for the
 * real clock. SystemClock::Now gives local time, while FromUnixSeconds and ManualClock treat the
 * fields as UTC.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace rc {

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view iso) {
    LocalDateTime t;
    char tail = 0;
    std::string s(iso);
    // The extra %c catches trailing characters: a clean text fills six fields, while
    // "2026-12-23T21:30:00Z" fills seven and is refused.
    int n = std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second, &tail);
    if (n != 6) return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    return t;
}

std::string LocalDateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

LocalDateTime LocalDateTime::FromUnixSeconds(int64_t seconds) {
    using namespace std::chrono;
    // Rounds towards minus infinity, so that rest stays within 0 to 86399 before 1970 too: -1
    // gives day -1 and rest 86399, which is 1969-12-31T23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(rest / 3600), int(rest % 3600 / 60), int(rest % 60)};
}

LocalDateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t SystemClock::UnixSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

int64_t ManualClock::UnixSeconds() const {
    using namespace std::chrono;
    // Counts the days since 1970-01-01 from the date and adds the time of day, with no time zone
    // applied.
    auto days = sys_days{year{now_.year} / month{static_cast<unsigned>(now_.month)} / day{static_cast<unsigned>(now_.day)}};
    return days.time_since_epoch().count() * 86400LL + now_.hour * 3600 + now_.minute * 60 + now_.second;
}

} // namespace rc
