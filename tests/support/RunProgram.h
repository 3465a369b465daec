#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace rc::test {

struct ProgramResult {
    int exitCode = -1;
    std::string out;  // standard output and error together
};

// Runs the built program with the arguments as given (test-controlled text only; paths go
// through Quote).
inline ProgramResult RunProgram(const std::string& args) {
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + ROLLCOURSE_BINARY + "' " + args + " 2>&1";
    ProgramResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

} // namespace rc::test
