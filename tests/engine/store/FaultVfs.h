#pragma once
#include <sqlite3.h>

namespace rc {

// A SQLite file layer over the system's, installed as the default for its lifetime, that fails
// on command: errors and a full disk on write, failed fsyncs, unreadable or read-only files, a
// folder where no -wal/-shm file can be made, and locks that are busy for a few tries. Faults
// here hold for root as well, unlike file permissions. It never sleeps: the busy handler's
// waits are only counted, so tests of waiting take no time.
class FaultVfs {
public:
    struct Faults {
        bool writeErrors = false;  // every write fails with an I/O error
        bool diskFull = false;     // every write fails with "database or disk is full"
        bool syncErrors = false;   // every fsync fails
        bool readErrors = false;   // reads of the database file fail
        bool readOnlyFile = false; // the database file opens read-only
        bool noSideFiles = false;  // no -wal or -shm file can be opened, as in a read-only folder
        int busyLocks = 0;         // the next this many lock attempts find the file busy
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    Faults faults;
    int databaseOpens = 0; // times a database file (not a side file) was opened
    int sleeps = 0;        // waits the busy handler asked for

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out);
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out);
    static int Randomness(sqlite3_vfs* vfs, int n, char* out);
    static int Sleep(sqlite3_vfs* vfs, int microseconds);
    static int CurrentTime(sqlite3_vfs* vfs, double* out);
    static int GetLastError(sqlite3_vfs* vfs, int n, char* out);
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out);
    static FaultVfs& Of(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }

    friend struct FaultFile;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace rc
