/*
 * Keeps one sync slot: Due claims it and notes the write count it covers, and Finished frees it,
 * then either records that count as synced or sets the time of the next try.
 */
#include "app/BrowserSync.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Log.h"

namespace app {

bool BrowserSync::Due(uint64_t fileWrites, double now) {
    if (blocked_ || busy_ || (synced_ && *synced_ == fileWrites)) return false;
    if (now < retryAt_ && !hurry_) return false;
    busy_ = true;
    hurry_ = false;
    syncing_ = fileWrites;
    return true;
}

void BrowserSync::Finished(bool ok, const std::string& error, double now) {
    if (!busy_) return;
    busy_ = false;
    if (ok) {
        if (failures_ > 0)
            log_.Info("store: saved to the browser's storage after " + std::to_string(failures_) + " failed " +
                      (failures_ == 1 ? "try" : "tries"));
        synced_ = syncing_;
        failures_ = 0;
        retryPause_ = 0;
        retryAt_ = 0;
        return;
    }
    ++failures_;
    // The first failure doubles 0, which the clamp raises to 1; later ones give 2, 4, 8, 16, then
    // 30 rather than 32.
    retryPause_ = std::clamp(retryPause_ * 2, kFirstRetryPause, kMaxRetryPause);
    retryAt_ = now + retryPause_;
    char pause[32];
    std::snprintf(pause, sizeof pause, "%g", retryPause_);
    log_.Error("store: not saved to the browser's storage: " + (error.empty() ? std::string("the sync failed") : error) +
               "; trying again in " + pause + " s");
}

} // namespace app
