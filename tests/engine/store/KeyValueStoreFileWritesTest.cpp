/*
 * Checks the store's count of flushes that changed its file, comparing it before and after a
 * series of flushes. The first test runs clean, dirty and repeated flushes; the second makes
 * writes fail through the fault layer. Each works from a count noted after opening, since creating
 * the file may itself write.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/FaultVfs.h"
#include "tests/engine/store/TempFolder.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// A copy of the file kept elsewhere (the browser's storage) is refreshed when the count moves:
// it must move on every flush that changed the file and on no other.
TEST(KeyValueStoreFileWrites, CountsTheFlushesThatChangedTheFile) {
    TempFolder dir;
    Log log;
    ManualClock clock{{2026, 1, 1, 12, 0, 0}};
    auto store = KeyValueStore::Open(dir.Path() / "settings.db", log, clock);
    const uint64_t atOpen = store->fileWrites();
    EXPECT_TRUE(store->CommitFrame());
    EXPECT_EQ(store->fileWrites(), atOpen) << "a clean frame writes nothing";
    store->SetInt("Coins", 5);
    EXPECT_TRUE(store->CommitFrame());
    EXPECT_EQ(store->fileWrites(), atOpen + 1);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->fileWrites(), atOpen + 2) << "the durable flush checkpoints the WAL into the file";
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->fileWrites(), atOpen + 2);
    store->DeleteKey("Coins");
    // This Save has both a deleted row to write and the WAL to move into the file, yet it counts
    // as one flush.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->fileWrites(), atOpen + 3);
}

TEST(KeyValueStoreFileWrites, AFailedFlushIsNotCounted) {
    TempFolder dir;
    Log log;
    ManualClock clock{{2026, 1, 1, 12, 0, 0}};
    // Declared before the store, so that Open uses it and the store, destroyed in reverse order,
    // closes its connection first.
    FaultVfs vfs;
    auto store = KeyValueStore::Open(dir.Path() / "settings.db", log, clock);
    ASSERT_TRUE(store->Save());
    const uint64_t before = store->fileWrites();
    vfs.faults.writeErrors = true;
    store->SetInt("Coins", 5);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->CommitFrame());
    EXPECT_EQ(store->fileWrites(), before);
    vfs.faults.writeErrors = false;
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->fileWrites(), before + 1);
}

} // namespace
} // namespace rc
