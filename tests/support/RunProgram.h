#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rc::test {

struct ProgramResult {
    int exitCode = -1;
    std::string out;  // standard output and error together
};

// Runs a shell command line, its standard error joined to its output.
inline ProgramResult RunCommand(const std::string& command) {
    std::string cmd = command;
    cmd.append(" 2>&1");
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

// Runs a program file with the arguments as given (test-controlled text only; paths go
// through Quote).
inline ProgramResult RunProgramAt(const std::filesystem::path& binary, const std::string& args) {
    // Built by appends: GCC 12 at -O2 reports a false -Wstringop-overflow inside a chain of
    // std::operator+ (one of the bogus stringop-overflow reports gathered under GCC bug 88443).
    std::string cmd = "SDL_AUDIODRIVER=dummy '";
    cmd.append(binary.string()).append("' ").append(args);
    return RunCommand(cmd);
}

// Runs the built program.
inline ProgramResult RunProgram(const std::string& args) { return RunProgramAt(ROLLCOURSE_BINARY, args); }

inline std::string Quote(const std::filesystem::path& p) {
    std::string quoted = "'";
    quoted.append(p.string()).append("'");
    return quoted;
}

struct WindowResult : ProgramResult {
    std::string skipReason;  // set when no window with an OpenGL 3.3 core context can be had here
};

// Runs a shell command line under Xvfb (Mesa's software GL). exitCode is the command's own:
// xvfb-run's may differ, as it exits 5 when it cannot remove its scratch folder, which happens
// now and then when many run at once.
inline WindowResult RunCommandInWindow(const std::string& command) {
    WindowResult r;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        r.skipReason = "xvfb-run is not installed; no window can be opened";
        return r;
    }
    static constexpr std::string_view kExitMark = "\nwindow run exit code ";
    std::string inner = command;
    inner.append("; code=$?; printf '\\nwindow run exit code %d\\n' $code");
    std::string quotedInner = "'";
    for (char c : inner) {
        if (c == '\'') quotedInner.append("'\\''");
        else quotedInner.push_back(c);
    }
    quotedInner.push_back('\'');
    // The GL driver's own allocations are not ours to account for. Test processes run in
    // parallel: each starts its search for a free display number at its own place.
    std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n ";
    cmd.append(std::to_string(100 + ::getpid() % 800)).append(" -s '-screen 0 1280x720x24' sh -c ").append(quotedInner);
    ProgramResult run;
    // Two servers that picked the same free number at once: the loser just tries again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        run = RunCommand(cmd);
        if (run.out.find("Xvfb failed to start") == std::string::npos) break;
    }
    r.out = run.out;
    if (size_t mark = r.out.rfind(kExitMark); mark != std::string::npos) {
        r.exitCode = std::atoi(r.out.c_str() + mark + kExitMark.size());
        r.out.erase(mark);
    }
    for (const char* noGl : {"cannot start SDL video", "cannot open a window", "cannot get an OpenGL 3.3 core context"})
        if (r.out.find(noGl) != std::string::npos) r.skipReason.assign("no OpenGL 3.3 core context under Xvfb: ").append(r.out);
    return r;
}

// Runs the built program in a real window under Xvfb; exitCode is the program's own.
// Without a --clock of its own the run is put at noon: the look follows the time of day, and a
// picture checked for the day's colours must not turn to night when the tests run late.
inline WindowResult RunProgramInWindow(const std::string& args) {
    std::string command = "'";
    command.append(ROLLCOURSE_BINARY).append("' ").append(args);
    if (args.find("--clock") == std::string::npos) command.append(" --clock 2026-06-21T12:00:00");
    return RunCommandInWindow(command);
}

} // namespace rc::test
