#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/platform/Log.h"

extern char** environ;

namespace rc {

bool UrlOpener::Allowed(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://", "market://"})
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    return false;
}

bool SystemUrlOpener::Open(std::string_view url) {
    if (!Allowed(url)) {
        log_.Error("not opening '" + std::string(url) + "': only web and store addresses are opened");
        return false;
    }
    std::string program = "xdg-open";
    std::string arg(url);
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log_.Error("cannot start xdg-open to open '" + arg + "'");
        return false;
    }
    // The browser outlives us; reap xdg-open itself without blocking the frame for long.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

} // namespace rc
