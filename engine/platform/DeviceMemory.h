#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rc {

// The device's system memory size in megabytes, as a phone reports it. Injectable: headless
// runs, tests and --memory-mb set it by hand; the desktop reads the system's total.
class DeviceMemory {
public:
    virtual ~DeviceMemory() = default;
    virtual int SystemMemoryMb() const = 0;
};

class FixedDeviceMemory final : public DeviceMemory {
public:
    explicit FixedDeviceMemory(int megabytes) : megabytes_(megabytes) {}
    int SystemMemoryMb() const override { return megabytes_; }

private:
    int megabytes_;
};

// Reads MemTotal from /proc/meminfo once, when made. A system that hides it (or a file in a
// shape we do not know) gives the fallback, and the reason in error().
class SystemDeviceMemory final : public DeviceMemory {
public:
    static constexpr int kFallbackMb = 2048;  // a middling phone: the cheaper rendering set-up
    explicit SystemDeviceMemory(const std::string& meminfoPath = "/proc/meminfo");
    int SystemMemoryMb() const override { return megabytes_; }
    const std::string& error() const { return error_; }

    // "MemTotal:  16314492 kB" among the file's lines -> 15932 (MB, rounded down); none when absent.
    static std::optional<int> ParseMemTotal(std::string_view meminfo);

private:
    int megabytes_ = kFallbackMb;
    std::string error_;
};

} // namespace rc
