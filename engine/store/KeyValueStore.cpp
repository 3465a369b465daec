#include "engine/store/KeyValueStore.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cctype>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

namespace rc {

namespace fs = std::filesystem;

namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

constexpr std::string_view kIntKind = "int";
constexpr std::string_view kFloatKind = "float";

using Rows = std::vector<std::pair<std::string, KeyValueStore::Value>>;

// Why a file could not be used. Only a corrupt file is moved aside: a locked or read-only
// file is fine, just not writable right now.
struct Problem {
    enum class Kind { Corrupt, Unavailable } kind = Kind::Unavailable;
    std::string reason;
};

// Only faults of the surroundings (locks, I/O, permissions, memory, space) pass; any other error
// while reading comes from the file's own bytes ("unsupported file format" is a plain
// SQLITE_ERROR), and waiting would never make such a file readable.
Problem FromSqlite(sqlite3* db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
    case SQLITE_NOLFS: return {Problem::Kind::Unavailable, sqlite3_errmsg(db)};
    default: return {Problem::Kind::Corrupt, sqlite3_errmsg(db)};
    }
}

Problem Corrupt(std::string reason) { return {Problem::Kind::Corrupt, std::move(reason)}; }
Problem Unavailable(std::string reason) { return {Problem::Kind::Unavailable, std::move(reason)}; }

std::optional<Problem> Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    return std::nullopt;
}

std::optional<Problem> Prepare(sqlite3* db, std::string_view sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    return std::nullopt;
}

// Runs a bound statement that returns no rows, leaving it ready for the next use.
std::optional<Problem> StepOnce(sqlite3* db, sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    std::optional<Problem> p;
    if (rc != SQLITE_DONE) p = FromSqlite(db, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return p;
}

std::string_view ColumnText(sqlite3_stmt* s, int col) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(s, col))};
}

// Runs a query and hands each result row to `each`, stopping at the first problem it returns.
template <class F>
std::optional<Problem> ForEachRow(sqlite3* db, const char* sql, F&& each) {
    Stmt stmt;
    if (auto p = Prepare(db, sql, stmt)) return p;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (auto p = each(stmt.get())) return p;
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    return std::nullopt;
}

// integrity_check, not quick_check: only the full check compares each index with its table, and
// an index that misses a key makes every upsert of that key add a duplicate row.
std::optional<Problem> IntegrityCheck(sqlite3* db) {
    return ForEachRow(db, "PRAGMA integrity_check", [](sqlite3_stmt* s) -> std::optional<Problem> {
        if (ColumnText(s, 0) != "ok") return Corrupt("database disk image is malformed");
        return std::nullopt;
    });
}

// A settings file holds nothing but the kv table; an empty database is a new file.
std::optional<Problem> CheckSchema(sqlite3* db, bool& fresh) {
    fresh = true;
    auto tables = ForEachRow(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                              [&](sqlite3_stmt* s) -> std::optional<Problem> {
                                  if (ColumnText(s, 0) != "table" || ColumnText(s, 1) != "kv")
                                      return Corrupt("unexpected " + std::string(ColumnText(s, 0)) + " \"" +
                                                     std::string(ColumnText(s, 1)) + "\"");
                                  fresh = false;
                                  return std::nullopt;
                              });
    if (tables || fresh) return tables;

    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kColumns{
        {{"key", "TEXT"}, {"kind", "TEXT"}, {"ival", "INTEGER"}, {"fval", "REAL"}}};
    size_t n = 0;
    auto columns = ForEachRow(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* s) -> std::optional<Problem> {
        bool expected = n < kColumns.size() && ColumnText(s, 1) == kColumns[n].first &&
                        ColumnText(s, 2) == kColumns[n].second && (sqlite3_column_int(s, 5) == 1) == (n == 0);
        ++n;
        if (!expected) return Corrupt("table kv has unexpected columns");
        return std::nullopt;
    });
    if (columns) return columns;
    if (n != kColumns.size()) return Corrupt("table kv has unexpected columns");
    return std::nullopt;
}

std::optional<KeyValueStore::Value> DecodeValue(std::string_view kind, sqlite3_stmt* s, int col) {
    if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(s, col);
    if (kind == kIntKind && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return KeyValueStore::Value{static_cast<int32_t>(v)};
    if (kind == kFloatKind && v >= 0 && v <= std::numeric_limits<uint32_t>::max())
        return KeyValueStore::Value{std::bit_cast<float>(static_cast<uint32_t>(v))};
    return std::nullopt;
}

std::optional<Problem> LoadRows(sqlite3* db, Rows& rows) {
    return ForEachRow(db, "SELECT key, kind, ival FROM kv", [&](sqlite3_stmt* s) -> std::optional<Problem> {
        std::string key(ColumnText(s, 0));
        std::optional<KeyValueStore::Value> value;
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT) value = DecodeValue(ColumnText(s, 1), s, 2);
        if (!value) return Corrupt("bad row for key \"" + key + "\"");
        rows.push_back({std::move(key), *value});
        return std::nullopt;
    });
}

// Reads every row that can still be read from a damaged file, skipping rows that do not decode.
// Three passes, each stopping at its first error: the table forwards and backwards by rowid
// (together they get round one damaged page) and, through the key index, a lookup of each
// remaining rowid on its own. A key found twice (an index that missed a key let an upsert add a
// second row) keeps its newest row, the one with the higher rowid.
class Salvage {
public:
    explicit Salvage(sqlite3* db) : db_(db) {}

    Rows Run() {
        if (!HasOurTable() || !HasOurColumns()) return {};
        Scan("SELECT rowid, key, kind, ival FROM kv NOT INDEXED ORDER BY rowid");
        Scan("SELECT rowid, key, kind, ival FROM kv NOT INDEXED ORDER BY rowid DESC");
        LookUpIndexedRowids();
        std::unordered_map<std::string, std::pair<sqlite3_int64, KeyValueStore::Value>> newest;
        for (auto& [rowid, row] : found_) {
            auto [it, added] = newest.try_emplace(row.first, rowid, row.second);
            if (!added && rowid > it->second.first) it->second = {rowid, row.second};
        }
        Rows rows;
        rows.reserve(newest.size());
        for (auto& [key, entry] : newest) rows.emplace_back(key, entry.second);
        return rows;
    }

private:
    // Only a plain table is read: a view or virtual table named kv could compute rows forever.
    bool HasOurTable() {
        bool found = false;
        ForEachRow(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv' AND rootpage > 0 "
                        "AND sql LIKE 'CREATE TABLE%'",
                   [&](sqlite3_stmt*) -> std::optional<Problem> {
                       found = true;
                       return std::nullopt;
                   });
        return found;
    }

    bool HasOurColumns() {
        int wanted = 0;
        ForEachRow(db_, "PRAGMA table_info(kv)", [&](sqlite3_stmt* s) -> std::optional<Problem> {
            const std::string_view name = ColumnText(s, 1);
            if (name == "key" || name == "kind" || name == "ival") ++wanted;
            return std::nullopt;
        });
        return wanted == 3;
    }

    std::optional<Problem> Keep(sqlite3_stmt* s) {
        const sqlite3_int64 rowid = sqlite3_column_int64(s, 0);
        if (found_.count(rowid) || sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
        if (auto value = DecodeValue(ColumnText(s, 2), s, 3))
            found_.emplace(rowid, std::make_pair(std::string(ColumnText(s, 1)), *value));
        return std::nullopt;
    }

    void Scan(const char* sql) {
        ForEachRow(db_, sql, [&](sqlite3_stmt* s) { return Keep(s); });
    }

    void LookUpIndexedRowids() {
        std::vector<sqlite3_int64> rowids;
        ForEachRow(db_, "SELECT rowid FROM kv INDEXED BY sqlite_autoindex_kv_1", [&](sqlite3_stmt* s) -> std::optional<Problem> {
            rowids.push_back(sqlite3_column_int64(s, 0));
            return std::nullopt;
        });
        Stmt one;
        if (Prepare(db_, "SELECT rowid, key, kind, ival FROM kv WHERE rowid = ?1", one)) return;
        for (sqlite3_int64 rowid : rowids) {
            if (found_.count(rowid)) continue;
            sqlite3_bind_int64(one.get(), 1, rowid);
            if (sqlite3_step(one.get()) == SQLITE_ROW) Keep(one.get());
            sqlite3_reset(one.get());
        }
    }

    sqlite3* db_;
    std::map<sqlite3_int64, std::pair<std::string, KeyValueStore::Value>> found_;
};

// No values to lose: absent, empty, or not a file at all.
bool IsBlank(const fs::path& file) {
    std::error_code ec;
    return !fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0;
}

// A file URI for the path, every byte outside the unreserved set percent-encoded, so no
// character of the path can be taken for a URI parameter.
std::string FileUri(const fs::path& file, std::string_view params) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri.append(params);
    return uri;
}

// Checks the whole file, then reads it. `fresh` is set for a database without tables.
std::optional<Problem> ReadAll(sqlite3* db, Rows& rows, bool& fresh) {
    auto p = IntegrityCheck(db);
    if (!p) p = CheckSchema(db, fresh);
    if (!p && !fresh) p = LoadRows(db, rows);
    return p;
}

// A settings file comes from outside: its schema is not allowed to run anything on our behalf.
void Distrust(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

int32_t FloatToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.f) return std::numeric_limits<int32_t>::max();
    if (f < -2147483648.f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

bool SameValue(const KeyValueStore::Value& a, const KeyValueStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
    return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
}

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// "settings.db.corrupt-<time>", with "-2", "-3"... when an earlier one from the same second exists.
fs::path AsidePath(const fs::path& file, int64_t unixSeconds) {
    fs::path base = WithSuffix(file, std::string(".corrupt-").append(std::to_string(unixSeconds)));
    fs::path p = base;
    std::error_code ec;
    for (int n = 2; fs::exists(p, ec) || fs::exists(WithSuffix(p, "-wal"), ec); ++n)
        p = WithSuffix(base, std::string("-").append(std::to_string(n)));
    return p;
}

// How long to wait for another program's lock at open and at Save. A frame's commit never
// waits: it would stall the frame, and the next frame tries again.
constexpr int kBusyWaitMs = 1000;

// The rows of a file and whether they are all it holds: false when the file exists but could
// not be read, so its values are still unknown.
struct FileRead {
    Rows rows;
    bool seen = false;
};

// Reads a file without writing anything beside it, for a folder where the -shm file cannot be
// made. Immutable mode reads the main file alone, so it is only used while no WAL or journal
// holds commits that the main file lacks.
bool ReadWithoutWriting(const fs::path& file, Rows& rows) {
    for (std::string_view params : {"mode=ro", "immutable=1"}) {
        if (params == "immutable=1" && !(IsBlank(WithSuffix(file, "-wal")) && IsBlank(WithSuffix(file, "-journal"))))
            return false;
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(FileUri(file, params).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        DbHandle handle(raw);
        if (rc != SQLITE_OK) continue;
        Distrust(raw);
        Rows got;
        bool fresh = false;
        // A damaged file is left for the writable open to move aside; what is read here must be
        // the whole file, or nothing.
        if (!ReadAll(raw, got, fresh)) {
            rows = std::move(got);
            return true;
        }
    }
    return false;
}

} // namespace

// One open connection to the settings file, with the statements a flush needs.
struct KeyValueStore::Db {
    DbHandle handle; // declared first so the statements are finalized before it closes
    Stmt upsert;
    Stmt erase;
    FileId id;

    std::optional<Problem> Open(const fs::path& file, int busyWaitMs, FileRead& read);
    std::optional<Problem> Setup(bool fresh);
    std::optional<Problem> Write(const Table& values, const KeySet& deleted);
    std::optional<Problem> Upsert(const std::string& key, const Value& v);
    std::optional<Problem> Erase(const std::string& key);
    std::optional<Problem> Checkpoint();
};

// The connection stays open even when this fails: a corrupt file is moved aside before it
// closes, because closing deletes the -wal and -shm files it finds beside the file.
std::optional<Problem> KeyValueStore::Db::Open(const fs::path& file, int busyWaitMs, FileRead& read) {
    const bool blank = IsBlank(file);
    read.seen = blank; // an absent or empty file holds no values to lose
    std::error_code ec;
    if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return Unavailable("cannot create folder " + file.parent_path().string() + ": " + ec.message());
    }
    auto status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return Unavailable("it is not a regular file");

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    handle.reset(raw);
    if (rc != SQLITE_OK) return raw ? FromSqlite(raw, rc) : Unavailable("out of memory");
    sqlite3_busy_timeout(raw, busyWaitMs);
    Distrust(raw);

    // Read and check everything before changing the file, so a foreign file is moved aside untouched.
    bool fresh = false;
    auto p = ReadAll(raw, read.rows, fresh);
    if (p && p->kind == Problem::Kind::Corrupt) {
        read.rows = Salvage(raw).Run();
        read.seen = true;
        return p;
    }
    if (p) {
        // Locked past the wait, or a folder where the -shm file cannot be made: the values may
        // still be readable without writing.
        read.rows.clear();
        read.seen = blank || ReadWithoutWriting(file, read.rows);
        return p;
    }
    read.seen = true;
    if (sqlite3_db_readonly(raw, "main") == 1) return Unavailable("the file is read-only");
    p = Setup(fresh);
    if (!p) id = IdOf(file).value_or(FileId{});
    return p;
}

std::optional<Problem> KeyValueStore::Db::Setup(bool fresh) {
    sqlite3* h = handle.get();
    auto wal = ForEachRow(h, "PRAGMA journal_mode=WAL", [](sqlite3_stmt* s) -> std::optional<Problem> {
        if (ColumnText(s, 0) != "wal") return Unavailable("cannot switch the file to WAL mode");
        return std::nullopt;
    });
    if (wal) return wal;
    // NORMAL: a commit reaches the OS at once (survives the app being killed); Save raises it to FULL.
    if (auto p = Exec(h, "PRAGMA synchronous=NORMAL")) return p;
    if (fresh) {
        if (auto p = Exec(h, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
                             "ival INTEGER NOT NULL, fval REAL)"))
            return p;
    }
    if (auto p = Prepare(h,
                         "INSERT INTO kv(key, kind, ival, fval) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE "
                         "SET kind = excluded.kind, ival = excluded.ival, fval = excluded.fval",
                         upsert))
        return p;
    return Prepare(h, "DELETE FROM kv WHERE key = ?1", erase);
}

std::optional<Problem> KeyValueStore::Db::Write(const Table& values, const KeySet& deleted) {
    sqlite3* h = handle.get();
    if (auto p = Exec(h, "BEGIN IMMEDIATE")) return p;
    auto p = [&]() -> std::optional<Problem> {
        for (const auto& key : deleted)
            if (auto e = Erase(key)) return e;
        for (const auto& [key, entry] : values)
            if (entry.dirty)
                if (auto e = Upsert(key, entry.value)) return e;
        return Exec(h, "COMMIT");
    }();
    if (p && !sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return p;
}

std::optional<Problem> KeyValueStore::Db::Upsert(const std::string& key, const Value& v) {
    sqlite3_stmt* s = upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<int32_t>(&v)) {
        sqlite3_bind_text(s, 2, kIntKind.data(), static_cast<int>(kIntKind.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, *i);
        sqlite3_bind_null(s, 4);
    } else {
        const float f = std::get<float>(v);
        sqlite3_bind_text(s, 2, kFloatKind.data(), static_cast<int>(kFloatKind.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(f));
        sqlite3_bind_double(s, 4, f);
    }
    return StepOnce(handle.get(), s);
}

std::optional<Problem> KeyValueStore::Db::Erase(const std::string& key) {
    sqlite3_stmt* s = erase.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return StepOnce(handle.get(), s);
}

std::optional<Problem> KeyValueStore::Db::Checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(handle.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(handle.get(), rc);
    return std::nullopt;
}

KeyValueStore::KeyValueStore(Passkey, Log& log, const Clock* clock, fs::path file)
    : log_(log), clock_(clock), file_(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
    if (HasPendingChanges()) CommitFrame();
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file, Log& log, const Clock& clock) {
    auto store = std::make_unique<KeyValueStore>(Passkey{}, log, &clock, file);
    std::string error;
    if (!store->EnsureOpenDb(kBusyWaitMs, error)) {
        if (store->fileRead_)
            log.Error("store: cannot open " + file.string() + ": " + error +
                      "; keeping values in memory until it can be written");
        else
            log.Error("store: cannot read " + file.string() + ": " + error +
                      "; starting from defaults, and its values win once it can be read");
    } else if (store->HasPendingChanges()) {
        store->Save(); // values saved from a damaged file go to disk before anything else happens
    }
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory(Log& log) {
    return std::make_unique<KeyValueStore>(Passkey{}, log, nullptr, fs::path{});
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int32_t>(&it->second.value)) return *i;
    return FloatToInt(std::get<float>(it->second.value));
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second.value)) return *f;
    return static_cast<float>(std::get<int32_t>(it->second.value));
}

void KeyValueStore::SetInt(std::string_view key, int32_t v) { Set(key, v); }
void KeyValueStore::SetFloat(std::string_view key, float v) { Set(key, v); }

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{v}).first;
        if (!deleted_.empty()) deleted_.erase(it->first); // the upsert replaces the pending delete
    } else if (SameValue(it->second.value, v)) {
        return; // games rewrite unchanged values every frame; that is no reason to touch the file
    } else {
        it->second.value = v;
    }
    if (!it->second.dirty) {
        it->second.dirty = true;
        ++dirtyCount_;
    }
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    if (it->second.dirty) --dirtyCount_;
    if (!file_.empty()) deleted_.insert(std::move(values_.extract(it).key()));
    else values_.erase(it);
}

bool KeyValueStore::Save() { return Flush(Durability::Disk); }
bool KeyValueStore::CommitFrame() { return Flush(Durability::Commit); }

bool KeyValueStore::CommitFrame(double realSeconds) {
    if (!HasPendingChanges()) return true;
    if (retryPause_ > 0 && realSeconds < retryAt_) return false;
    if (Flush(Durability::Commit)) return true;
    retryPause_ = retryPause_ > 0 ? std::min(retryPause_ * 2, kMaxRetryPause) : kFirstRetryPause;
    retryAt_ = realSeconds + retryPause_;
    return false;
}

bool KeyValueStore::Flush(Durability durability) {
    if (file_.empty()) {
        ClearDirty();
        return true;
    }
    if (!HasPendingChanges() && !(durability == Durability::Disk && walUnsynced_)) return true;
    if (db_ && FileWasReplaced()) {
        // Our connection still points at the old inode: writing there would be lost.
        log_.Info("store: " + file_.string() + " was removed or replaced; writing every value to it again");
        db_.reset();
        walUnsynced_ = false;
        MarkAllDirty();
    }
    std::string error;
    const int busyWaitMs = durability == Durability::Disk ? kBusyWaitMs : 0;
    if ((!db_ && !EnsureOpenDb(busyWaitMs, error)) || !WritePending(durability, error)) {
        ReportFlushError(durability, error);
        return false;
    }
    commitErrorLogged_ = false;
    retryPause_ = 0;
    ++fileWrites_;
    return true;
}

bool KeyValueStore::WritePending(Durability durability, std::string& error) {
    sqlite3* h = db_->handle.get();
    const bool disk = durability == Durability::Disk;
    sqlite3_busy_timeout(h, disk ? kBusyWaitMs : 0);
    const bool writes = HasPendingChanges();
    if (writes) {
        // FULL fsyncs the WAL at commit, which also covers every earlier NORMAL commit.
        auto p = disk ? Exec(h, "PRAGMA synchronous=FULL") : std::nullopt;
        if (!p) p = db_->Write(values_, deleted_);
        if (disk) Exec(h, "PRAGMA synchronous=NORMAL");
        if (p) {
            error = p->reason;
            return false;
        }
        ClearDirty();
        walUnsynced_ = !disk;
    }
    if (disk) {
        // After a durable commit the checkpoint only keeps the WAL small; without one it is
        // what makes the earlier commits durable, so then it must succeed.
        auto p = db_->Checkpoint();
        if (p && !writes) {
            error = p->reason;
            return false;
        }
        walUnsynced_ = false;
    }
    return true;
}

bool KeyValueStore::EnsureOpenDb(int busyWaitMs, std::string& error) {
    for (int attempt = 0;; ++attempt) {
        FileRead read;
        auto db = std::make_unique<Db>();
        auto problem = db->Open(file_, busyWaitMs, read);
        const size_t salvaged = problem ? read.rows.size() : 0;
        // Rows saved from a damaged file are written to the fresh one; rows of a readable but
        // unwritable file already are where they belong.
        const bool damaged = problem && problem->kind == Problem::Kind::Corrupt;
        if (read.seen) TakeStored(read.rows, damaged);
        if (!problem) {
            db_ = std::move(db);
            return true;
        }
        if (!damaged || attempt > 0) {
            error = problem->reason;
            return false;
        }
        if (!MoveAside(problem->reason, salvaged, error)) return false;
    }
}

bool KeyValueStore::MoveAside(const std::string& reason, size_t salvaged, std::string& error) {
    const fs::path aside = AsidePath(file_, clock_->UnixSeconds());
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        error = "unreadable (" + reason + ") and cannot be moved aside: " + ec.message();
        return false;
    }
    // A stale WAL left beside the new file would be replayed into it, so it goes too.
    for (std::string_view side : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(file_, side);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(aside, side), ec);
        if (ec) fs::remove(from, ec);
    }
    if (salvaged == 0)
        log_.Error("store: " + file_.string() + " is unreadable (" + reason + "); moved it aside as " + aside.string() +
                   " and started a new file");
    else
        log_.Error("store: " + file_.string() + " is damaged (" + reason + "); moved it aside as " + aside.string() +
                   " and started a new file with the " + std::to_string(salvaged) + " values it could read");
    return true;
}

void KeyValueStore::TakeStored(Rows& rows, bool writeBack) {
    size_t replaced = 0;
    for (auto& [key, value] : rows) {
        auto it = values_.find(key);
        auto gone = deleted_.find(key);
        if (it == values_.end()) {
            if (gone != deleted_.end()) {
                if (fileRead_) continue; // deleted here after the file was read: stays deleted
                deleted_.erase(gone);
            }
            values_.emplace(std::move(key), Entry{value, writeBack});
        } else if (!fileRead_) {
            // Whatever was written before the file could be read came from defaults.
            if (!SameValue(it->second.value, value)) ++replaced;
            it->second = Entry{value, writeBack};
        }
    }
    if (!fileRead_ && replaced > 0)
        log_.Info("store: read " + file_.string() + " at last; its values replace " + std::to_string(replaced) +
                  " written before it could be read");
    fileRead_ = true;
    RecountDirty();
}

void KeyValueStore::RecountDirty() {
    dirtyCount_ = static_cast<size_t>(
        std::count_if(values_.begin(), values_.end(), [](const auto& kv) { return kv.second.dirty; }));
}

bool KeyValueStore::FileWasReplaced() const {
    auto id = IdOf(file_);
    return !id || !(*id == db_->id);
}

void KeyValueStore::MarkAllDirty() {
    for (auto& [key, entry] : values_) entry.dirty = true;
    dirtyCount_ = values_.size();
}

void KeyValueStore::ClearDirty() {
    if (dirtyCount_ > 0)
        for (auto& [key, entry] : values_) entry.dirty = false;
    dirtyCount_ = 0;
    deleted_.clear();
}

void KeyValueStore::ReportFlushError(Durability durability, const std::string& error) {
    // Every failed Save is reported; a failing CommitFrame would repeat every frame, so only its first.
    if (durability == Durability::Commit && commitErrorLogged_) return;
    commitErrorLogged_ = true;
    log_.Error("store: cannot save to " + file_.string() + ": " + error);
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::All() const {
    std::vector<std::pair<std::string, Value>> out;
    out.reserve(values_.size());
    for (const auto& [key, entry] : values_) out.emplace_back(key, entry.value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::string KeyValueStore::FormatValue(const Value& v) {
    std::array<char, 32> buf{};
    auto result = std::visit([&](auto x) { return std::to_chars(buf.data(), buf.data() + buf.size(), x); }, v);
    return std::string(buf.data(), result.ptr);
}

} // namespace rc
