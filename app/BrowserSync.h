#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rc {
class Log;
}

namespace app {

// In a browser the data folder lives in memory and reaches the browser's lasting storage only
// through a sync that finishes later and can fail. This decides when one starts: after every
// change to the store file, one at a time, after a failure only once a pause has passed (which
// doubles up to kMaxRetryPause), and at once when the page goes to the background. A failed
// sync is logged and retried; the data counts as kept only when a sync that began after the
// last change has succeeded.
class BrowserSync {
public:
    static constexpr double kFirstRetryPause = 1;
    static constexpr double kMaxRetryPause = 30;

    explicit BrowserSync(rc::Log& log) : log_(log) {}

    // Called every frame with the store's count of file writes; true when a sync is to start
    // now (the caller starts it and reports its end to Finished).
    bool Due(uint64_t fileWrites, double now);
    // The page goes to the background: the next Due starts a sync even within a retry pause.
    void Hurry() { hurry_ = true; }
    void Finished(bool ok, const std::string& error, double now);
    // The saved data could not be read: a sync would replace it with this visit's defaults,
    // so none starts.
    void Block() { blocked_ = true; }

    bool busy() const { return busy_; }
    // Every write counted so far is in the browser's storage.
    bool Kept(uint64_t fileWrites) const { return !busy_ && synced_ && *synced_ == fileWrites; }
    int failures() const { return failures_; }
    // Seconds from the last failure until the retry may start (0 after a success).
    double retryPause() const { return retryPause_; }

private:
    rc::Log& log_;
    std::optional<uint64_t> synced_;  // the write count that the last successful sync covered
    uint64_t syncing_ = 0;            // the write count the sync in flight covers
    bool busy_ = false;
    bool hurry_ = false;
    bool blocked_ = false;
    int failures_ = 0;
    double retryPause_ = 0;
    double retryAt_ = 0;
};

} // namespace app
