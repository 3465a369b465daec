// Writes and flushes under a seeded random schedule of file faults (write errors, a full disk,
// failed fsyncs, a file that turns read-only). After every flush that reports success, another
// connection must read exactly what the store holds; after a failed one the changes must still
// be pending. No failure may ever be reported as saved.
//
// The normal run does a few hundred cycles; scripts/store-faults sets ROLLCOURSE_STORE_FAULT_CYCLES
// for the long form.
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/FaultVfs.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

namespace rc {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>; // key -> "int:<v>" or "float:<bits>"

Snapshot FromStore(const KeyValueStore& store) {
    Snapshot out;
    for (const auto& [key, value] : store.All()) {
        if (auto* i = std::get_if<int32_t>(&value)) out[key] = "int:" + std::to_string(*i);
        else out[key] = "float:" + std::to_string(std::bit_cast<uint32_t>(std::get<float>(value)));
    }
    return out;
}

// What another program reading the file sees.
Snapshot FromFile(const fs::path& file) {
    Snapshot out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, ival FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))) + ":" +
                    std::to_string(sqlite3_column_int64(stmt, 2));
            sqlite3_finalize(stmt);
        } else {
            out["<unreadable>"] = sqlite3_errmsg(db);
        }
    }
    sqlite3_close(db);
    return out;
}

int Cycles() {
    const char* text = std::getenv("ROLLCOURSE_STORE_FAULT_CYCLES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 300;
}

TEST(KeyValueStoreRandomFaults, NoFailureIsReportedAsSavedAndNothingSavedIsLost) {
    TempFolder dir;
    const fs::path file = dir.Path() / "settings.db";
    FaultVfs vfs;
    Log log;
    log.SetCapture(true);
    ManualClock clock;
    auto store = KeyValueStore::Open(file, log, clock);
    std::mt19937 random(8);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    double now = 0;
    int saved = 0, failed = 0;
    const int cycles = Cycles();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        vfs.faults.writeErrors = chance(15);
        vfs.faults.diskFull = chance(10);
        vfs.faults.syncErrors = chance(15);
        vfs.faults.readOnlyFile = chance(10);
        for (int k = static_cast<int>(random() % 4); k >= 0; --k) {
            const std::string key = "Key" + std::to_string(random() % 12);
            switch (random() % 4) {
            case 0: store->SetInt(key, static_cast<int32_t>(random())); break;
            case 1: store->SetFloat(key, static_cast<float>(random() % 1000) / 8); break;
            case 2: store->DeleteKey(key); break;
            default: store->SetInt("level", store->GetInt("level") + 1); break;
            }
        }
        const bool ok = chance(30) ? store->Save() : store->CommitFrame(now += 1.0 / 60);
        const auto faults = vfs.faults;
        vfs.faults = {}; // the checking reader must not meet the faults itself
        if (ok) {
            ++saved;
            ASSERT_FALSE(store->HasPendingChanges()) << "cycle " << cycle;
            ASSERT_EQ(FromFile(file), FromStore(*store)) << "cycle " << cycle << " reported saved what is not there";
        } else {
            ++failed;
            // A Save with nothing left to write fails when only its fsync does: the values are
            // in the file already, and the next Save syncs again.
            if (!store->HasPendingChanges()) {
                ASSERT_EQ(FromFile(file), FromStore(*store)) << "cycle " << cycle << " lost its changes on a failed flush";
            }
        }
        vfs.faults = faults;
    }
    vfs.faults = {};
    ASSERT_TRUE(store->Save());
    const Snapshot last = FromStore(*store);
    store.reset();
    store = KeyValueStore::Open(file, log, clock);
    EXPECT_EQ(FromStore(*store), last);
    EXPECT_GT(saved, 0);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(log.Count(LogLevel::Error) > 0, failed > 0);
    store.reset(); // before the fault layer goes
}

} // namespace
} // namespace rc
