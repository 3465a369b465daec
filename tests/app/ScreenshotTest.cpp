// The window's screenshot onto a device that takes no bytes, in a real window under Xvfb.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/TestEngine.h"

namespace {

struct Ran {
    int exitCode = -1;
    std::string out;
};

Ran RunShell(const std::string& command) {
    Ran r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST(Screenshot, AFullDiskIsAnErrorNotSaved) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed; no window can be opened";
    rc::test::TempDir data;
    // Test processes run in parallel: each starts its search for a free display at its own place.
    // Built by appends: GCC 12 at -O2 reports a false -Wstringop-overflow inside a chain of
    // std::operator+ (GCC bug 88443).
    std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n ";
    command.append(std::to_string(100 + ::getpid() % 800)).append(" -s '-screen 0 1280x720x24' '").append(ROLLCOURSE_BINARY);
    command.append("' --scene Level1 --frames 2 --window 540x960 --screenshot /dev/full --data-dir '").append(data.path().string()).append("'");
    Ran r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = RunShell(command);
        if (r.out.find("Xvfb failed to start") == std::string::npos) break;
    }
    for (const char* noGl : {"cannot start SDL video", "cannot open a window", "cannot get an OpenGL 3.3 core context"})
        if (r.out.find(noGl) != std::string::npos) GTEST_SKIP() << "no OpenGL 3.3 core context under Xvfb: " << r.out;
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("error: cannot write /dev/full: No space left on device\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("saved"), std::string::npos) << r.out;
}
