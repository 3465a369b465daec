#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/core/EngineSystem.h"

namespace rc {

class Log;

// Opens an address in the system browser or store app. A system of the engine, so the
// desktop opener can reap its helper processes between frames.
class UrlOpener : public EngineSystem {
public:
    explicit UrlOpener(Log& log) : log_(log) {}
    // Logs "opening ADDRESS" and hands it on; an address of another scheme gets an error line
    // and false.
    bool Open(std::string_view url);
    // Only web and store addresses are handed on; anything else could start a local program.
    static bool Allowed(std::string_view url);

protected:
    virtual bool Launch(const std::string& url) = 0;
    Log& log_;
};

// Desktop: spawns the opener program (xdg-open) with the address as its one argument, never
// through a shell, and reaps it once it has handed the address over.
class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(Log& log, std::string program = "xdg-open") : UrlOpener(log), program_(std::move(program)) {}
    ~SystemUrlOpener() override { Reap(); }
    void EndFrame(Engine&) override { Reap(); }
    // Collects every helper that has ended, with an error line for one that failed; those
    // still running wait for a later call.
    void Reap();
    std::vector<pid_t> running() const;

private:
    struct Helper {
        pid_t pid = 0;
        std::string url;
    };
    bool Launch(const std::string& url) override;
    std::string program_;
    std::vector<Helper> running_;
};

// Headless and tests: remembers what it was asked to open.
class RecordingUrlOpener final : public UrlOpener {
public:
    using UrlOpener::UrlOpener;
    std::vector<std::string> opened;

private:
    bool Launch(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

} // namespace rc
