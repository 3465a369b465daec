#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace rc {

class Clock;
class Log;

// The stored settings: 32-bit integers and floats by exact, case-sensitive text key.
//
// Reads come from an in-memory table and never touch the file. Writes change memory at once
// and mark the key dirty; CommitFrame() (end of every frame) and Save() (explicit flush)
// write the dirty keys and pending deletes in one SQLite transaction. The file is in WAL
// mode: a CommitFrame survives the app being killed, a Save also survives power loss.
//
// Reading a key as the other type converts: an integer read as a float is the integer
// converted to the nearest float; a float read as an integer is truncated towards zero,
// clamped to the int32 range, and NaN reads as 0. HasKey is true for either type.
//
// Nothing here fails hard, and nothing overwrites stored values it did not read:
// - A briefly locked file is waited for (SQLite's busy timeout) at open and at Save.
// - A file that can be read but not written (read-only file or folder) provides its values;
//   changes stay in memory and dirty until it can be written.
// - A file that cannot be read at all starts the store from defaults; once it can be read, its
//   values win over anything written in memory before, which could only be based on defaults.
// - A damaged file (failing integrity_check, a bad row, a foreign schema) is moved aside as
//   "<file>.corrupt-<unix time>" (with its -wal/-shm files); every row that can still be read
//   goes into a fresh file, so one bad row or index costs nothing else.
// - A failed write logs one error line, keeps the values in memory and dirty, and is retried:
//   at once by Save, after a growing pause by the timed CommitFrame. The flush returns false.
//
// File layout, for reading by hand with the sqlite3 command:
//   kv(key TEXT PRIMARY KEY, kind TEXT 'int' | 'float', ival INTEGER, fval REAL)
// For 'int' rows ival is the value. For 'float' rows ival holds the float's 32 IEEE bits
// (0 to 2^32-1), which is what is read back: REAL columns drop the sign of -0.0 and turn NaN
// into NULL. fval is the float widened to a double, for people only.
class KeyValueStore {
    // Lets make_unique reach the constructor while only Open/InMemory can call it.
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    using Value = std::variant<int32_t, float>;

    // Opens (or creates) the store file; creates the folder if needed. Never returns null.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file, Log& log, const Clock& clock);
    // A store without a file: flushes succeed and write nothing.
    static std::unique_ptr<KeyValueStore> InMemory(Log& log);

    KeyValueStore(Passkey, Log& log, const Clock* clock, std::filesystem::path file);
    ~KeyValueStore(); // commits what is still dirty
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    void SetInt(std::string_view key, int32_t v);
    void SetFloat(std::string_view key, float v);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes every dirty key in one transaction and makes the file durable (fsync).
    bool Save();
    // Writes every dirty key in one transaction without waiting for the disk. Cheap when clean.
    bool CommitFrame();
    // The frame loop's CommitFrame: after a failed write the file is left alone for a pause that
    // doubles with each failure (one frame up to kMaxRetryPause seconds of realSeconds), so a
    // file that stays unwritable is not reopened every frame. Returns false while it waits.
    bool CommitFrame(double realSeconds);
    static constexpr double kFirstRetryPause = 1.0 / 60;
    static constexpr double kMaxRetryPause = 4.0;

    // Keys not yet written to the file (changed or deleted since the last successful flush).
    bool HasPendingChanges() const { return dirtyCount_ > 0 || !deleted_.empty(); }

    std::vector<std::pair<std::string, Value>> All() const; // sorted by key
    // Integers in decimal, floats in shortest round-trip form ("0.1", "-0", "inf", "nan").
    static std::string FormatValue(const Value& v);

    const std::filesystem::path& File() const { return file_; }
    // Flushes that changed the file; a copy kept elsewhere (the browser's storage) is stale
    // when this has moved since it was taken.
    uint64_t fileWrites() const { return fileWrites_; }

private:
    struct Db;
    struct Entry {
        Value value;
        bool dirty = false;
    };
    // Not noexcept on purpose: libstdc++ then caches each node's hash, as it does for
    // std::hash<std::string>, so a bucket walk compares hashes before strings.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
    enum class Durability { Commit, Disk };

    using Rows = std::vector<std::pair<std::string, Value>>;

    void Set(std::string_view key, Value v);
    bool Flush(Durability durability);
    bool WritePending(Durability durability, std::string& error);
    bool EnsureOpenDb(int busyWaitMs, std::string& error);
    bool MoveAside(const std::string& reason, size_t salvaged, std::string& error);
    void TakeStored(Rows& rows, bool writeBack);
    void RecountDirty();
    bool FileWasReplaced() const;
    void MarkAllDirty();
    void ClearDirty();
    void ReportFlushError(Durability durability, const std::string& error);

    Log& log_;
    const Clock* clock_ = nullptr; // null for an in-memory store
    std::filesystem::path file_;   // empty for an in-memory store
    std::unique_ptr<Db> db_;       // null while the file cannot be opened
    Table values_;
    KeySet deleted_;
    size_t dirtyCount_ = 0;
    bool walUnsynced_ = false;     // a CommitFrame wrote to the WAL without an fsync
    bool commitErrorLogged_ = false;
    bool fileRead_ = false;        // the file's values (or its absence) have been seen
    double retryPause_ = 0;        // after a failed timed commit: seconds to wait, doubling
    double retryAt_ = 0;           // realSeconds before which a timed commit does not try
    uint64_t fileWrites_ = 0;
};

} // namespace rc
