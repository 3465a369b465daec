#include "app/FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(PaceClock& clock, PaceSleeper& sleeper, double displayHz, int capFps)
    : clock_(clock),
      sleeper_(sleeper),
      displayInterval_(1.0 / (displayHz > 0 ? displayHz : kFallbackDisplayHz)),
      capFps_(std::max(capFps, 0)),
      lastStart_(clock.Now()) {}

void FramePacer::NoteSwap(double seconds) {
    swaps_[swapCount_ % kSwapSamples] = seconds;
    ++swapCount_;
}

bool FramePacer::swapWaits() const {
    // Until the window is full the swap is not trusted; the median ignores a stray slow swap.
    if (swapCount_ < kSwapSamples) return false;
    std::array<double, kSwapSamples> sorted = swaps_;
    std::nth_element(sorted.begin(), sorted.begin() + kSwapSamples / 2, sorted.end());
    return sorted[kSwapSamples / 2] >= 0.5 * displayInterval_;
}

double FramePacer::Interval(PaceState state) const {
    const double cap = capFps_ > 0 ? 1.0 / capFps_ : displayInterval_;
    if (state == PaceState::Idle) return std::max(cap, 1.0 / kIdleFps);
    // A cap at or above the display's rate adds nothing to a swap that waits for the display.
    if (swapWaits() && cap <= displayInterval_) return 0;
    return cap;
}

double FramePacer::Remaining(PaceState state) const {
    const double interval = Interval(state);
    return interval > 0 ? lastStart_ + interval - clock_.Now() : 0;
}

void FramePacer::WaitForNextFrame(PaceState state) {
    const double interval = Interval(state);
    if (interval > 0) {
        const double due = lastStart_ + interval;
        if (double left = due - clock_.Now(); left > kFineMargin) sleeper_.Sleep(left - kFineMargin);
        for (double left = due - clock_.Now(); left > 0; left = due - clock_.Now()) sleeper_.Sleep(std::min(left, kFineStep));
    }
    BeginFrame(state);
}

void FramePacer::BeginFrame(PaceState state) {
    const double interval = Interval(state);
    const double now = clock_.Now();
    const double due = lastStart_ + interval;
    // On time (or a little late): the next one is due an interval after this one was due, so
    // the rate holds on average. More than an interval late: start afresh from now.
    lastStart_ = (interval > 0 && now >= due && now - due < interval) ? due : now;
}

} // namespace app
