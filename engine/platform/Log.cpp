#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace rc {

void Log::Write(LogLevel level, std::string_view text) {
    if (console_) {
        std::printf("%s: %.*s\n", level == LogLevel::Info ? "info" : "error", static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
    }
    if (capture_) captured_.push_back({level, std::string(text)});
}

bool Log::Contains(std::string_view text) const {
    return std::any_of(captured_.begin(), captured_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool Log::ContainsLevel(LogLevel level, std::string_view textPart) const {
    return std::any_of(captured_.begin(), captured_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(textPart) != std::string::npos;
    });
}

int Log::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(captured_.begin(), captured_.end(), [&](const LogLine& l) { return l.level == level; }));
}

std::string Log::Format(const LogLine& line) {
    return (line.level == LogLevel::Info ? "info: " : "error: ") + line.text;
}

} // namespace rc
