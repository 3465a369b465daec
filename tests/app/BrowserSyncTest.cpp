/*
 * Drives a BrowserSync by hand, passing the write count and the time in seconds as plain numbers,
 * so that no clock or browser takes part. Due both asks and starts: a true answer puts a sync in
 * flight, and another is refused until Finished ends it. Kept then tells whether a successful sync
 * covered a given write, and the captured log shows the messages.
 */
#include <gtest/gtest.h>

#include "app/BrowserSync.h"
#include "engine/platform/Log.h"

namespace app {
namespace {

class BrowserSyncTest : public testing::Test {
protected:
    BrowserSyncTest() { log.SetCapture(true); }
    // Declared before sync, which is built from it: members are constructed in this order.
    rc::Log log;
    BrowserSync sync{log};
};

TEST_F(BrowserSyncTest, SyncsOnceAtTheStartAndAfterEachWriteOneAtATime) {
    EXPECT_TRUE(sync.Due(0, 0));  // a damaged file moved aside at open must reach the storage too
    EXPECT_FALSE(sync.Due(1, 0)) << "a second sync while one is in flight";
    sync.Finished(true, "", 0);
    EXPECT_FALSE(sync.Kept(1)) << "the sync began before write 1";
    EXPECT_TRUE(sync.Due(1, 0));
    sync.Finished(true, "", 0);
    EXPECT_TRUE(sync.Kept(1));
    EXPECT_FALSE(sync.Due(1, 5)) << "nothing new to sync";
    EXPECT_EQ(log.Count(rc::LogLevel::Error), 0);
}

// The pause counts from the failure: failing at 10 refuses 10.5 and allows 11, and failing again
// at 11 doubles it, refusing 12.9 and allowing 13. An empty error text is logged as "the sync
// failed".
TEST_F(BrowserSyncTest, AFailedSyncIsLoggedNeverCountedKeptAndRetriedAfterAGrowingPause) {
    ASSERT_TRUE(sync.Due(3, 10));
    sync.Finished(false, "QuotaExceededError", 10);
    EXPECT_FALSE(sync.Kept(3));
    EXPECT_TRUE(log.Contains("store: not saved to the browser's storage: QuotaExceededError; trying again in 1 s"));
    EXPECT_FALSE(sync.Due(3, 10.5));
    ASSERT_TRUE(sync.Due(3, 11));
    sync.Finished(false, "", 11);
    EXPECT_TRUE(log.Contains("store: not saved to the browser's storage: the sync failed; trying again in 2 s"));
    EXPECT_EQ(sync.retryPause(), 2);
    EXPECT_FALSE(sync.Due(3, 12.9));
    ASSERT_TRUE(sync.Due(3, 13));
    sync.Finished(true, "", 13);
    EXPECT_TRUE(sync.Kept(3));
    EXPECT_TRUE(log.Contains("store: saved to the browser's storage after 2 failed tries"));
    EXPECT_EQ(sync.failures(), 0);
    EXPECT_EQ(sync.retryPause(), 0);
}

TEST_F(BrowserSyncTest, TheRetryPauseStopsGrowingAtItsLimit) {
    double now = 0;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(sync.Due(1, now)) << "try " << i;
        sync.Finished(false, "x", now);
        now += BrowserSync::kMaxRetryPause;
    }
    // Twelve failures doubling from 1 s would reach 2048 s without the limit.
    EXPECT_TRUE(log.Contains("store: not saved to the browser's storage: x; trying again in 30 s"));
    EXPECT_FALSE(sync.Due(1, now - 0.5));
}

TEST_F(BrowserSyncTest, GoingToTheBackgroundSyncsAtOnceEvenWithinARetryPause) {
    ASSERT_TRUE(sync.Due(1, 0));
    sync.Finished(false, "x", 0);
    ASSERT_FALSE(sync.Due(2, 0.1));
    sync.Hurry();
    EXPECT_TRUE(sync.Due(2, 0.1));
}

// A stray success must not use up the sync due at the start.
TEST_F(BrowserSyncTest, AFinishWithNoSyncInFlightChangesNothing) {
    sync.Finished(true, "", 0);
    EXPECT_FALSE(sync.Kept(0));
    EXPECT_TRUE(sync.Due(0, 0));
}

// Block outranks Hurry, even with unsaved writes waiting.
TEST_F(BrowserSyncTest, StorageThatCouldNotBeReadIsNeverWrittenOver) {
    sync.Block();
    sync.Hurry();
    EXPECT_FALSE(sync.Due(4, 100));
    EXPECT_FALSE(sync.Kept(4));
}

} // namespace
} // namespace app
