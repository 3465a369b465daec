#include "engine/platform/UrlOpener.h"

#include <algorithm>

#include "engine/platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace rc {

bool UrlOpener::Allowed(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://", "market://"})
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    return false;
}

bool UrlOpener::Open(std::string_view url) {
    std::string address(url);
    if (!Allowed(url)) {
        log_.Error("not opening '" + address + "': only http, https and market addresses are opened");
        return false;
    }
    log_.Info("opening " + address);
    return Launch(address);
}

#ifdef __EMSCRIPTEN__
// In a browser the page opens the address in a new tab; there is no helper to wait for.
bool SystemUrlOpener::Launch(const std::string& url) {
    const bool opened = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') !== null ? 1 : 0; }, url.c_str());
    if (!opened) log_.Error("the browser did not open '" + url + "' (a blocked pop-up?)");
    return true;
}

void SystemUrlOpener::Reap() {}

std::vector<pid_t> SystemUrlOpener::running() const { return {}; }
#else
bool SystemUrlOpener::Launch(const std::string& url) {
    Reap();
    std::string program = program_;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log_.Error("cannot start " + program_ + " to open '" + url + "'");
        return false;
    }
    // The helper hands the address to the browser and ends; it is collected between frames
    // rather than waited for here, which would hold the frame.
    running_.push_back({pid, url});
    return true;
}

void SystemUrlOpener::Reap() {
    std::erase_if(running_, [this](const Helper& h) {
        int status = 0;
        pid_t r = waitpid(h.pid, &status, WNOHANG);
        if (r == 0) return false;
        if (r == h.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            log_.Error(program_ + " could not open '" + h.url + "' (" +
                       (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : std::string("killed")) + ")");
        return true;  // ended, or no longer ours to wait for
    });
}

std::vector<pid_t> SystemUrlOpener::running() const {
    std::vector<pid_t> pids;
    for (const Helper& h : running_) pids.push_back(h.pid);
    return pids;
}
#endif

} // namespace rc
