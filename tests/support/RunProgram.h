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

// Runs a program file with the arguments as given (test-controlled text only; paths go
// through Quote).
inline ProgramResult RunProgramAt(const std::filesystem::path& binary, const std::string& args) {
    // Built by appends: GCC 12 at -O2 reports a false -Wstringop-overflow inside a chain of
    // std::operator+ (one of the bogus stringop-overflow reports gathered under GCC bug 88443).
    std::string cmd = "SDL_AUDIODRIVER=dummy '";
    cmd.append(binary.string()).append("' ").append(args).append(" 2>&1");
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

// Runs the built program.
inline ProgramResult RunProgram(const std::string& args) { return RunProgramAt(ROLLCOURSE_BINARY, args); }

inline std::string Quote(const std::filesystem::path& p) {
    std::string quoted = "'";
    quoted.append(p.string()).append("'");
    return quoted;
}

} // namespace rc::test
