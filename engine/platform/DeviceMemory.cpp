/*
 * Finds the system's memory size once, at construction, from the browser or from a meminfo file.
 * Whatever goes wrong, megabytes_ keeps its fallback, so SystemMemoryMb has a usable answer; the
 * file path also records the reason in error_.
 */
#include "engine/platform/DeviceMemory.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rc {

std::optional<int> SystemDeviceMemory::ParseMemTotal(std::string_view meminfo) {
    constexpr std::string_view kKey = "MemTotal:";
    size_t at = 0;
    while (at < meminfo.size()) {
        size_t end = meminfo.find('\n', at);
        if (end == std::string_view::npos) end = meminfo.size();
        std::string_view line = meminfo.substr(at, end - at);
        // Moves on before the line is examined, so the continue below cannot loop on the same
        // line.
        at = end + 1;
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        uint64_t kilobytes = 0;
        auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // from_chars skips no blanks, hence the trimming above; a missing number or one too big
        // for 64 bits ends the search with no result.
        if (ec != std::errc{} || rest == line.data()) return std::nullopt;
        std::string_view unit(rest, static_cast<size_t>(line.data() + line.size() - rest));
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        if (unit != "kB") return std::nullopt;
        const uint64_t megabytes = kilobytes / 1024;
        // Less than 1024 kB would round down to 0 MB, and a huge value would not fit the int.
        if (megabytes < 1 || megabytes > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(megabytes);
    }
    return std::nullopt;
}

SystemDeviceMemory::SystemDeviceMemory(const std::string& meminfoPath) {
#ifdef __EMSCRIPTEN__
    // A page has no /proc; some browsers tell a rounded size in GB (at most 8), others nothing,
    // which is no fault: the fallback stands.
    (void)meminfoPath;
    // An undefined deviceMemory fails the comparison and gives 0, which keeps the fallback; 0.5 GB
    // gives 512.
    const int mb = EM_ASM_INT({ return navigator.deviceMemory > 0 ? Math.round(navigator.deviceMemory * 1024) : 0; });
    if (mb > 0) megabytes_ = mb;
#else
    std::ifstream in(meminfoPath);
    if (!in) {
        error_ = "cannot read " + meminfoPath;
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (auto mb = ParseMemTotal(text.str()))
        megabytes_ = *mb;
    else
        error_ = meminfoPath + " holds no MemTotal line in kB";
#endif
}

} // namespace rc
