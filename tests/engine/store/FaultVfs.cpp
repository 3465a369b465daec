/*
 * Wraps SQLite's default VFS and makes chosen operations fail. Constructing a FaultVfs makes it
 * the default, so databases opened afterwards without naming a VFS go through Open, which sets up
 * a FaultFile in front of the real file. The file methods look up the owner's faults at each call,
 * so a fault can be switched while a database is open; what is not failed goes on to the real
 * file. The files point back to their FaultVfs, so it must outlive them.
 */
#include "tests/engine/store/FaultVfs.h"

#include <cstddef>
#include <cstring>

namespace rc {

// Our file in front of the real one, which SQLite allocates right behind it.
struct FaultFile {
    sqlite3_file base; // first, so SQLite's pointer to the file is a pointer to this
    FaultVfs* owner;
    // True for the main database file alone, not for its journal or WAL, so read errors leave
    // those readable.
    bool database;
    alignas(8) unsigned char realBytes[1]; // SQLite hands out 8-byte aligned memory

    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(realBytes); }
    static FaultFile& Of(sqlite3_file* f) { return *reinterpret_cast<FaultFile*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return Of(f).Real(); }
    static const FaultVfs::Faults& F(sqlite3_file* f) { return Of(f).owner->faults; }

    static int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        if (Of(f).database && F(f).readErrors) return SQLITE_IOERR_READ;
        return R(f)->pMethods->xRead(R(f), buf, n, at);
    }
    // Applies to every file, journal and WAL included; with both faults on, the full disk wins.
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        if (F(f).diskFull) return SQLITE_FULL;
        if (F(f).writeErrors) return SQLITE_IOERR_WRITE;
        return R(f)->pMethods->xWrite(R(f), buf, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (F(f).writeErrors) return SQLITE_IOERR_TRUNCATE;
        return R(f)->pMethods->xTruncate(R(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (F(f).syncErrors) return SQLITE_IOERR_FSYNC;
        return R(f)->pMethods->xSync(R(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
    // Each refused lock uses up one of busyLocks, whichever file or level it is for: with 2 set,
    // two attempts return SQLITE_BUSY and the third reaches the real file.
    static int Lock(sqlite3_file* f, int level) {
        FaultVfs& owner = *Of(f).owner;
        if (owner.faults.busyLocks > 0) {
            --owner.faults.busyLocks;
            return SQLITE_BUSY;
        }
        return R(f)->pMethods->xLock(R(f), level);
    }
    static int Unlock(sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
    static int FileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
    static int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
    // WAL mode keeps its shared index in this memory, so refusing the mapping goes together with
    // Open refusing the WAL file.
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (F(f).noSideFiles) return SQLITE_CANTOPEN;
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); }
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr; // no memory mapping: every read goes through Read, where faults live
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    // The entries are positional, and version 3 is what makes SQLite look at Fetch and Unfetch at
    // the end.
    static constexpr sqlite3_io_methods kMethods{3,         Close,           Read,     Write,    Truncate, Sync,
                                                 FileSize,  Lock,            Unlock,   CheckReservedLock,
                                                 FileControl, SectorSize,    DeviceCharacteristics,
                                                 ShmMap,    ShmLock,         ShmBarrier, ShmUnmap, Fetch, Unfetch};
};

// The real VFS is looked up before this one is registered; afterwards the same lookup would return
// this object.
FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_.iVersion = 2;
    // Room for our fields plus the real file: on a 64-bit build realBytes starts at 24, so a real
    // size of 120 would give 144.
    vfs_.szOsFile = static_cast<int>(offsetof(FaultFile, realBytes)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "rollcourse-fault";
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Unregistering the default leaves SQLite to pick any other VFS, so the earlier default is put
    // back explicitly.
    sqlite3_vfs_register(real_, 1);
}

int FaultVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultVfs& self = Of(vfs);
    auto& ours = FaultFile::Of(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until there is
    // a real file to close.
    ours.base.pMethods = nullptr;
    ours.owner = &self;
    ours.database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if ((flags & SQLITE_OPEN_WAL) && self.faults.noSideFiles) return SQLITE_CANTOPEN;
    if (ours.database) {
        ++self.databaseOpens;
        // Swaps the access flags and keeps the rest: 0x106 (main database, read-write, create)
        // becomes 0x101.
        if (self.faults.readOnlyFile && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = self.real_->xOpen(self.real_, name, ours.Real(), flags, outFlags);
    // Follows the real file's pMethods rather than rc, since a failed open may still leave a file
    // that needs closing.
    if (ours.Real()->pMethods) ours.base.pMethods = &FaultFile::kMethods;
    return rc;
}

// The real functions are handed real_ instead of vfs, as they may read their own data from that
// argument.
int FaultVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Of(vfs).real_->xDelete(Of(vfs).real_, name, syncDir);
}
int FaultVfs::Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Of(vfs).real_->xAccess(Of(vfs).real_, name, flags, out);
}
int FaultVfs::FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return Of(vfs).real_->xFullPathname(Of(vfs).real_, name, n, out);
}
int FaultVfs::Randomness(sqlite3_vfs* vfs, int n, char* out) { return Of(vfs).real_->xRandomness(Of(vfs).real_, n, out); }
// Returns at once but reports the whole time as slept, so waits on a busy database are counted
// without slowing a test.
int FaultVfs::Sleep(sqlite3_vfs* vfs, int microseconds) {
    ++Of(vfs).sleeps;
    return microseconds;
}
int FaultVfs::CurrentTime(sqlite3_vfs* vfs, double* out) { return Of(vfs).real_->xCurrentTime(Of(vfs).real_, out); }
int FaultVfs::GetLastError(sqlite3_vfs* vfs, int n, char* out) {
    return Of(vfs).real_->xGetLastError(Of(vfs).real_, n, out);
}
int FaultVfs::CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Of(vfs).real_->xCurrentTimeInt64(Of(vfs).real_, out);
}

} // namespace rc
