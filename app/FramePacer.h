#pragma once
#include <array>
#include <cstddef>

namespace app {

// Seconds on a steady clock. Injected so tests run on a clock of their own.
class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual double Now() const = 0;
};

// Lets time pass. Injected so tests never sleep.
class PaceSleeper {
public:
    virtual ~PaceSleeper() = default;
    virtual void Sleep(double seconds) = 0;
};

// Playing draws at the chosen rate; Idle (game time stopped, such as the pause panel) drops to
// a low rate to save the battery.
enum class PaceState { Playing, Idle };

// Spaces frame starts when the buffer swap does not wait for the display (Xvfb, some drivers
// ignore vsync), or to a chosen cap. Swap durations tell whether vsync is honoured: a swap that
// blocks for about a display interval already paces the loop.
class FramePacer {
public:
    static constexpr int kIdleFps = 12;
    static constexpr double kFallbackDisplayHz = 60;
    // The last part of a wait is taken in fine steps: a coarse sleep can overshoot by a
    // millisecond or more.
    static constexpr double kFineMargin = 0.002;
    static constexpr double kFineStep = 0.0002;

    // capFps 0 paces to the display's rate; displayHz 0 or less means unknown (60 assumed).
    FramePacer(PaceClock& clock, PaceSleeper& sleeper, double displayHz, int capFps);

    // The time the last swap took.
    void NoteSwap(double seconds);
    bool swapWaits() const;

    // Seconds between frame starts that the state asks for; 0 when the swap already paces.
    double Interval(PaceState state) const;
    // Seconds left until the next frame should start (0 or less: now).
    double Remaining(PaceState state) const;
    // Waits until the next frame is due (most of it asleep, the rest in fine steps), then
    // starts it.
    void WaitForNextFrame(PaceState state);
    // Starts a frame now or at its due time, whichever is later, without waiting (the caller
    // waited on events instead). Keeps the cadence when on time; a late frame restarts it.
    void BeginFrame(PaceState state);

private:
    static constexpr size_t kSwapSamples = 9;

    PaceClock& clock_;
    PaceSleeper& sleeper_;
    double displayInterval_;
    int capFps_;
    double lastStart_;
    std::array<double, kSwapSamples> swaps_{};
    size_t swapCount_ = 0;
};

} // namespace app
