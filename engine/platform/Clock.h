#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rc {

// A wall-clock reading in the device's local time.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    static std::optional<LocalDateTime> Parse(std::string_view iso); // "2026-12-23T21:30:00"
    static LocalDateTime FromUnixSeconds(int64_t seconds);            // as UTC fields
    std::string ToString() const;
};

// The device's local clock. Injectable: headless runs and tests set it by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    virtual int64_t UnixSeconds() const = 0;
};

class SystemClock final : public Clock {
public:
    LocalDateTime Now() const override;
    int64_t UnixSeconds() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalDateTime start = {2026, 1, 1, 12, 0, 0}) : now_(start) {}
    LocalDateTime Now() const override { return now_; }
    int64_t UnixSeconds() const override;
    void Set(LocalDateTime t) { now_ = t; }

private:
    LocalDateTime now_;
};

} // namespace rc
