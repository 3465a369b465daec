#pragma once
#include <cmath>
#include <cstddef>

namespace rc {

// Calls fire(i) for each mark i, in time order, that a clock passes moving from `from` to `to`
// (seconds since the clock started, never wrapped). Mark times lie in [0, length] and are
// sorted; with loop they recur every length. A mark exactly at `from` counts only with
// includeFrom (the first step after a start, so marks at 0 fire once per pass). fire returns
// false to stop, when a mark's handler has restarted or stopped the clock.
template <class TimeOf, class Fire>
void ForEachPassedMark(size_t count, TimeOf timeOf, double from, double to, double length, bool loop, bool includeFrom,
                       Fire&& fire) {
    if (count == 0 || to < from) return;
    auto passed = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!loop || length <= 0) {
        for (size_t i = 0; i < count; ++i)
            if (passed(timeOf(i)) && !fire(i)) return;
        return;
    }
    // A bound on laps per step: a tiny length with a long step would otherwise spin.
    constexpr double kMaxLaps = 1000;
    double first = std::floor(from / length);
    double last = std::fmin(std::floor(to / length), first + kMaxLaps);
    for (double lap = first; lap <= last; ++lap)
        for (size_t i = 0; i < count; ++i)
            if (passed(lap * length + timeOf(i)) && !fire(i)) return;
}

} // namespace rc
