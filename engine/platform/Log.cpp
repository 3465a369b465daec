#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace rc {

namespace {
// One logged text, one line: a line break or NUL inside it (a scene name or path from the command
// line, a key from a damaged save) is written as an escape, so it can neither end the line early
// nor forge a line of its own.
std::string ConsoleLine(LogLevel level, std::string_view text) {
    std::string line = level == LogLevel::Info ? "info: " : "error: ";
    line.reserve(line.size() + text.size() + 1);
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else if (c == '\0') line += "\\0";
        else line += c;
    }
    line += '\n';
    return line;
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (console_) {
        const std::string line = ConsoleLine(level, text);
        std::fwrite(line.data(), 1, line.size(), stdout);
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
