#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rc {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The one log sink of an engine. Lines go to standard output as "info: TEXT" / "error: TEXT"
// when the console is on, and into a capture buffer when capturing (tests match exact lines).
class Log {
public:
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    void SetConsole(bool on) { console_ = on; }
    void SetCapture(bool on) { capture_ = on; }

    const std::vector<LogLine>& Captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    bool Contains(std::string_view text) const;
    bool ContainsLevel(LogLevel level, std::string_view textPart) const;
    int Count(LogLevel level) const;

    static std::string Format(const LogLine& line);

private:
    bool console_ = false;
    bool capture_ = false;
    std::vector<LogLine> captured_;
};

} // namespace rc
