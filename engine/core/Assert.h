#pragma once
// RC_ASSERT(condition, "what went wrong") guards an invariant of the engine itself (never
// outside input, which is checked where it enters with an error line). Debug builds stop
// there with the file, the line and the message; release builds compile it out entirely: the
// condition is not evaluated, only type-checked.
#include <cstdio>
#include <cstdlib>

namespace rc::detail {

[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace rc::detail

#ifdef NDEBUG
#define RC_ASSERT(condition, message) ((void)sizeof((condition) ? 1 : 0))
#else
#define RC_ASSERT(condition, message) ((condition) ? (void)0 : ::rc::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
