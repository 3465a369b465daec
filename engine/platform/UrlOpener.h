#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rc {

class Log;

// Opens an address in the system browser or store app.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(std::string_view url) = 0;
    // Only web and store addresses are handed on; anything else could start a local program.
    static bool Allowed(std::string_view url);
};

// Desktop: spawns xdg-open with the address as its one argument, never through a shell.
class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(Log& log) : log_(log) {}
    bool Open(std::string_view url) override;

private:
    Log& log_;
};

// Headless and tests: remembers what it was asked to open.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override {
        if (!Allowed(url)) return false;
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace rc
