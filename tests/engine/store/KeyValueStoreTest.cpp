/*
 * Tests the key-value store: round trips, conversions between kinds, flushing, recovery of damaged
 * files and behaviour while writes, locks or permissions fail. The base fixture owns a temporary
 * folder, a captured log, a clock and one store; opening again closes that store and loads the
 * file anew, which shows what reached the file. Parameterised fixtures take tables of cases whose
 * functions make a damaged file, or inject and remove a fault. Fixtures with a fault layer must
 * close the store before that layer goes, because its connection runs through it. Helpers with
 * their own SQLite connections inspect or change the file from outside.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "tests/engine/store/FaultVfs.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace rc {
namespace {

namespace fs = std::filesystem;
using Value = KeyValueStore::Value;

// The expected names of files moved aside are built from this number, so it must change together
// with the start time of the fixture's clock.
constexpr int64_t kClockSeconds = 1767268800; // the fixture clock: 2026-01-01T12:00:00

// Floats are compared by their bits because == would call 0.0f and -0.0f equal and a NaN unequal
// to itself.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Binary mode and a read to the end keep NUL bytes, so whole database files can be compared byte
// for byte.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation makes the given bytes the whole file, even when a longer one was there before.
void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file with a connection of its own, the way another program would.
void ExecOn(const fs::path& file, const std::string& sql) {
    // The connection uses the default file layer, so in a fixture that holds a FaultVfs this SQL
    // meets the injected faults too.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // the check, so a failing statement leaves no lock behind. The ASSERT returns from this helper
    // alone; the calling test goes on.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Member order matters here: file is built from dir, and store comes last so that it is destroyed
// while the log, the clock and the folder still exist. Members of a derived fixture are destroyed
// before these, store included.
class KeyValueStoreTest : public ::testing::Test {
public:
    KeyValueStoreTest() { log.SetCapture(true); }

    // Closes the previous store before opening the next, so the two never have the file open
    // together. A reference returned by an earlier call dangles from then on; tests must use the
    // newest one.
    KeyValueStore& Open() {
        store.reset();
        store = KeyValueStore::Open(file, log, clock);
        return *store;
    }
    std::string FileText() const { return file.string(); }

    TempFolder dir;
    fs::path file = dir.Path() / "settings.db";
    Log log;
    ManualClock clock{{2026, 1, 1, 12, 0, 0}};
    std::unique_ptr<KeyValueStore> store;
};

TEST_F(KeyValueStoreTest, WritesAreReadBackAtOnceAndAfterASave) {
    auto& s = Open();
    EXPECT_FALSE(s.HasKey("Coins"));
    EXPECT_EQ(s.GetInt("Coins"), 0);
    EXPECT_EQ(s.GetInt("Coins", 120), 120);
    EXPECT_EQ(s.GetFloat("MusicSlider"), 0.f);
    EXPECT_EQ(s.GetFloat("MusicSlider", 0.75f), 0.75f);

    s.SetInt("Coins", 500);
    s.SetFloat("MusicSlider", 0.25f);
    EXPECT_EQ(s.GetInt("Coins", 120), 500);
    EXPECT_EQ(s.GetFloat("MusicSlider", 0.75f), 0.25f);
    EXPECT_TRUE(s.HasKey("Coins"));
    EXPECT_TRUE(s.Save());

    auto& again = Open();
    EXPECT_EQ(again.GetInt("Coins"), 500);
    EXPECT_EQ(again.GetFloat("MusicSlider"), 0.25f);
    // No entry of whatever level is expected: creating a file and reopening it are both silent.
    EXPECT_TRUE(log.Captured().empty());
}

struct RoundTripCase {
    const char* name;
    std::string key;
    Value value;
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages,
// instead of a dump of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreRoundTrip : public KeyValueStoreTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Stores one value of either kind beside a neighbour, reopens, and checks kind, bits and that the
// odd key did not disturb the other row.
TEST_P(KeyValueStoreRoundTrip, KeepsKindAndExactBitsAcrossReopen) {
    const auto& c = GetParam();
    auto& s = Open();
    s.SetInt("neighbour", 1);
    if (auto* i = std::get_if<int32_t>(&c.value)) s.SetInt(c.key, *i);
    else s.SetFloat(c.key, std::get<float>(c.value));
    ASSERT_TRUE(s.Save());

    auto& again = Open();
    auto all = again.All();
    ASSERT_EQ(all.size(), 2u);
    // All() is sorted by key, so the tested key can come on either side of "neighbour": "Coins" is
    // first, the key starting with "x" is second.
    const auto& stored = all[0].first == c.key ? all[0].second : all[1].second;
    ASSERT_TRUE(again.HasKey(c.key));
    // The kind has to be compared on the variant itself, because GetInt and GetFloat convert and
    // would hide an int that came back as a float.
    ASSERT_EQ(stored.index(), c.value.index());
    if (auto* i = std::get_if<int32_t>(&c.value)) EXPECT_EQ(again.GetInt(c.key), *i);
    else EXPECT_EQ(Bits(again.GetFloat(c.key)), Bits(std::get<float>(c.value)));
    EXPECT_EQ(again.GetInt("neighbour"), 1);
    EXPECT_TRUE(log.Captured().empty());
}

// The NaN rows matter because SQLite stores a NaN given as REAL as NULL; their exact bits can
// return only from an integer column. KeyWithNul passes a length of 3, since the literal alone
// would end at the NUL and make the key "a".
const RoundTripCase kRoundTrips[] = {
    {"Zero", "level", int32_t{0}},
    {"IntMax", "Coins", std::numeric_limits<int32_t>::max()},
    {"IntMin", "Coins", std::numeric_limits<int32_t>::min()},
    {"MinusOne", "Coins", int32_t{-1}},
    {"FloatTenth", "MusicSlider", 0.1f},
    {"NegativeZero", "MusicSlider", -0.0f},
    {"FloatOne", "MusicSlider", 1.0f},
    {"FloatMax", "f", std::numeric_limits<float>::max()},
    {"FloatLowest", "f", std::numeric_limits<float>::lowest()},
    {"Denormal", "f", std::numeric_limits<float>::denorm_min()},
    {"Infinity", "f", std::numeric_limits<float>::infinity()},
    {"MinusInfinity", "f", -std::numeric_limits<float>::infinity()},
    {"QuietNaN", "f", std::numeric_limits<float>::quiet_NaN()},
    {"NaNWithPayload", "f", std::bit_cast<float>(0xffc12345u)},
    {"KeyWithSpaces", "Not First Run", int32_t{1}},
    {"KeyWithQuotes", "it's \"quoted\"", int32_t{2}},
    {"KeyLikeSql", "x'); DROP TABLE kv; --", int32_t{3}},
    {"KeyWithPercent", "100%_done", int32_t{4}},
    {"UnicodeKey", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xe2\x9c\x93 \xe9\x8d\xb5", 0.5f},
    {"EmptyKey", "", int32_t{5}},
    {"KeyWithNul", std::string("a\0b", 3), int32_t{6}},
    {"LongKey", std::string(5000, 'k'), int32_t{7}},
};

// The case names become part of the test names, so within a table they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, KeyValueStoreRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// One stored value with what both getters must return for it, the one of its own kind and the
// converting one.
struct CrossTypeCase {
    const char* name;
    Value stored;
    int32_t asInt;
    float asFloat;
};
void PrintTo(const CrossTypeCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreCrossType : public KeyValueStoreTest, public ::testing::WithParamInterface<CrossTypeCase> {};

TEST_P(KeyValueStoreCrossType, ReadsConvertTheOtherKind) {
    const auto& c = GetParam();
    auto& s = Open();
    if (auto* i = std::get_if<int32_t>(&c.stored)) s.SetInt("k", *i);
    else s.SetFloat("k", std::get<float>(c.stored));
    EXPECT_TRUE(s.HasKey("k"));
    // The default 99 matches no expected result in the table, so a getter that wrongly fell back
    // to its default would be noticed.
    EXPECT_EQ(s.GetInt("k", 99), c.asInt);
    EXPECT_EQ(Bits(s.GetFloat("k", 99.f)), Bits(c.asFloat));
}

// INT32_MAX, 2147483647, needs more digits than a float has, so it reads as the nearest float,
// 2147483648. In the other direction fractions are cut towards zero (-2.9 gives -2, not -3),
// values outside the int range stop at its ends and NaN gives 0; a plain C++ cast of those last
// kinds would be undefined.
const CrossTypeCase kCrossTypes[] = {
    {"SmallInt", int32_t{7}, 7, 7.f},
    {"IntMaxRoundsToNearestFloat", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
     2147483648.f},
    {"PositiveFloatTruncates", 2.9f, 2, 2.9f},
    {"NegativeFloatTruncatesTowardsZero", -2.9f, -2, -2.9f},
    {"HugeFloatClamps", 1e10f, std::numeric_limits<int32_t>::max(), 1e10f},
    {"HugeNegativeFloatClamps", -1e10f, std::numeric_limits<int32_t>::min(), -1e10f},
    {"InfinityClamps", std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max(),
     std::numeric_limits<float>::infinity()},
    {"NaNReadsZero", std::bit_cast<float>(0x7fc00000u), 0, std::bit_cast<float>(0x7fc00000u)},
    {"NegativeZero", -0.0f, 0, -0.0f},
};

INSTANTIATE_TEST_SUITE_P(Values, KeyValueStoreCrossType, ::testing::ValuesIn(kCrossTypes),
                         [](const auto& info) { return std::string(info.param.name); });

// Both kinds go through a Save, so the second has to update the row already in the file, its kind
// included, and not add another.
TEST_F(KeyValueStoreTest, RewritingAKeyWithTheOtherKindChangesItsKind) {
    auto& s = Open();
    s.SetInt("k", 1);
    ASSERT_TRUE(s.Save());
    s.SetFloat("k", 1.5f);
    ASSERT_TRUE(s.Save());

    auto all = Open().All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].second, Value{1.5f});
}

// The two absent keys differ from stored ones only in the case of a letter or in the trailing 0,
// so a lookup that folds case would find "level0".
TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    auto& s = Open();
    s.SetInt("level", 3);
    s.SetInt("Level0", 1);
    ASSERT_TRUE(s.Save());
    auto& again = Open();
    EXPECT_EQ(again.GetInt("level"), 3);
    EXPECT_FALSE(again.HasKey("Level"));
    EXPECT_FALSE(again.HasKey("level0"));
    EXPECT_EQ(again.GetInt("Level0"), 1);
}

TEST_F(KeyValueStoreTest, DeletesReachTheFileAtTheNextFlush) {
    // Three rows are saved first, so the deletes below have something in the file to remove.
    auto& s = Open();
    s.SetInt("gone", 1);
    s.SetInt("kept", 2);
    s.SetInt("back", 3);
    ASSERT_TRUE(s.Save());

    s.DeleteKey("gone");
    s.DeleteKey("back");
    s.SetInt("back", 4); // written again before the flush: the new value wins
    s.SetInt("never", 5);
    s.DeleteKey("never"); // never reached the file
    s.DeleteKey("absent");
    EXPECT_FALSE(s.HasKey("gone"));
    // The default -1 shows that a pending delete already hides the key from reads, before the file
    // has changed.
    EXPECT_EQ(s.GetInt("gone", -1), -1);
    ASSERT_TRUE(s.CommitFrame());

    auto& again = Open();
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_FALSE(again.HasKey("never"));
    EXPECT_EQ(again.GetInt("kept"), 2);
    EXPECT_EQ(again.GetInt("back"), 4);
    // Of the three saved rows "gone" has left and "back" was updated; "never" and "absent" must
    // not have added one, which leaves two.
    EXPECT_EQ(again.All().size(), 2u);
}

TEST_F(KeyValueStoreTest, CommitFrameAloneSurvivesReopen) {
    auto& s = Open();
    s.SetInt("Coins", 30);
    ASSERT_TRUE(s.CommitFrame());
    // The second commit changes a key the first one wrote, so reopening must find the later value,
    // 60, and not 30.
    s.SetInt("Coins", 60);
    ASSERT_TRUE(s.CommitFrame());
    EXPECT_FALSE(s.HasPendingChanges());
    EXPECT_EQ(Open().GetInt("Coins"), 60);
}

// Reads the main file alone, ignoring the WAL: what is there does not depend on a checkpoint.
std::optional<int64_t> MainFileInt(const fs::path& file, const char* key) {
    // With immutable=1 SQLite assumes the file cannot change: it takes no locks and does not look
    // at the WAL, so the read does not disturb the open store. The option is understood only
    // together with SQLITE_OPEN_URI.
    const std::string uri = "file:" + file.string() + "?immutable=1";
    sqlite3* db = nullptr;
    std::optional<int64_t> value;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT ival FROM kv WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Outside the if because SQLite normally hands back a connection even when opening fails, and
    // that one must be closed too; closing a null pointer does nothing.
    sqlite3_close(db);
    return value;
}

TEST_F(KeyValueStoreTest, SaveMovesEarlierFrameCommitsIntoTheMainFile) {
    auto& s = Open();
    s.SetInt("Coins", 5);
    ASSERT_TRUE(s.Save());
    s.SetInt("Coins", 6);
    ASSERT_TRUE(s.CommitFrame());
    EXPECT_EQ(MainFileInt(file, "Coins"), 5) << "a frame commit stays in the WAL";
    ASSERT_TRUE(s.Save()); // nothing dirty, but the last commit is not on disk yet
    EXPECT_EQ(MainFileInt(file, "Coins"), 6);
    // The store still has the file open, so the WAL exists but is empty. That takes a truncating
    // checkpoint; the other modes copy the pages and leave the file's length as it was.
    EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
}

TEST_F(KeyValueStoreTest, RewritingTheSameValueLeavesNothingToWrite) {
    auto& s = Open();
    s.SetInt("Coins", 30);
    s.SetFloat("MusicSlider", -0.0f);
    // The commit clears the pending state, so the later checks see the effect of the rewrites
    // alone.
    ASSERT_TRUE(s.CommitFrame());
    s.SetInt("Coins", 30);
    s.SetFloat("MusicSlider", -0.0f);
    EXPECT_FALSE(s.HasPendingChanges());
    s.SetFloat("MusicSlider", 0.0f); // equal as numbers but a different value to store
    EXPECT_TRUE(s.HasPendingChanges());
}

TEST_F(KeyValueStoreTest, CreatesAMissingFolder) {
    // The path has to change before Open, which reads the member. Two missing levels are used, so
    // creating just the last folder would not be enough.
    file = dir.Path() / "data" / "nested" / "settings.db";
    auto& s = Open();
    s.SetInt("Coins", 1);
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(Open().GetInt("Coins"), 1);
    EXPECT_TRUE(log.Captured().empty());
}

// Other tools read the file with the sqlite3 command; this pins the layout the header documents.
TEST_F(KeyValueStoreTest, FileIsReadableByHand) {
    auto& s = Open();
    s.SetInt("Coins", -12);
    s.SetFloat("MusicSlider", 0.5f);
    ASSERT_TRUE(s.Save());
    // The store is closed first, so the rows are read from what it left on disk and not beside a
    // live connection.
    store.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval FROM kv ORDER BY key", -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int col = 0; col < 4; ++col) {
            // SQLite returns a null pointer for a NULL column, as fval is in an int row; appending
            // it to a string directly would be undefined.
            auto* text = sqlite3_column_text(stmt, col);
            if (col) row += '|';
            row += text ? reinterpret_cast<const char*>(text) : "NULL";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // For a float, ival holds the bit pattern and fval the readable number: 0.5f has the bits
    // 0x3f000000, which is 1056964608.
    EXPECT_EQ(rows, (std::vector<std::string>{"Coins|int|-12|NULL", "MusicSlider|float|1056964608|0.5"}));
}

TEST_F(KeyValueStoreTest, AllIsSortedByteWise) {
    auto s = KeyValueStore::InMemory(log);
    for (const char* key : {"b", "Ball2", "a", "Ball10", "B"}) s->SetInt(key, 1);
    // Setting Ball2 again with the other kind must replace its value and not list the key twice.
    s->SetFloat("Ball2", 0.5f);
    auto all = s->All();
    std::vector<std::string> keys;
    for (const auto& [key, value] : all) keys.push_back(key);
    // Byte order puts capitals before small letters, a prefix before longer keys, and "Ball10"
    // before "Ball2" because '1' is below '2'. A sort by locale or by number would give another
    // order.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "Ball10", "Ball2", "a", "b"}));
    EXPECT_EQ(all[2].second, Value{0.5f});
}

// With no file behind it a flush has nothing that can fail, so both kinds return true and leave
// nothing pending, while the values stay readable.
TEST_F(KeyValueStoreTest, InMemoryStoreFlushesNothingAndKeepsValues) {
    auto s = KeyValueStore::InMemory(log);
    s->SetInt("Coins", 5);
    s->SetInt("gone", 1);
    s->DeleteKey("gone");
    EXPECT_TRUE(s->CommitFrame());
    EXPECT_TRUE(s->Save());
    EXPECT_FALSE(s->HasPendingChanges());
    EXPECT_EQ(s->GetInt("Coins"), 5);
    EXPECT_FALSE(s->HasKey("gone"));
    EXPECT_TRUE(s->File().empty());
    EXPECT_TRUE(log.Captured().empty());
}

struct FormatCase {
    const char* name;
    Value value;
    const char* text;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreFormat : public ::testing::TestWithParam<FormatCase> {};

// The text is checked literally, and for floats it is also parsed back to prove that no bits were
// lost in shortening.
TEST_P(KeyValueStoreFormat, PrintsShortestRoundTripForm) {
    const auto& c = GetParam();
    const std::string text = KeyValueStore::FormatValue(c.value);
    EXPECT_EQ(text, c.text);
    // NaN is left out of the parse: its text "nan" carries no payload, so equal bits cannot be
    // asked for. Ints are covered by the literal comparison.
    if (auto* f = std::get_if<float>(&c.value); f && !std::isnan(*f)) {
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(Bits(back), Bits(*f));
    }
}

// The digits are the fewest that still read back as the same float: the smallest denormal is about
// 1.4e-45, but "1e-45" already parses to it. A whole float prints as "1", so the text alone does
// not tell its kind.
const FormatCase kFormats[] = {
    {"Int", int32_t{620}, "620"},
    {"NegativeInt", int32_t{-7}, "-7"},
    {"IntMin", std::numeric_limits<int32_t>::min(), "-2147483648"},
    {"Tenth", 0.1f, "0.1"},
    {"Half", 0.5f, "0.5"},
    {"WholeFloat", 1.0f, "1"},
    {"NegativeZero", -0.0f, "-0"},
    {"Third", 1.f / 3.f, "0.33333334"},
    {"FloatMax", std::numeric_limits<float>::max(), "3.4028235e+38"},
    {"Denormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
    {"Infinity", std::numeric_limits<float>::infinity(), "inf"},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), "nan"},
};

INSTANTIATE_TEST_SUITE_P(Values, KeyValueStoreFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files that are not ours ------------------------------------------------------------------

struct CorruptCase {
    // A case passes through the test in a fixed order: make builds the file, readable counts the
    // rows that can be rescued, and reason is the text expected in parentheses in the log.
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
    // How many rows can still be read, found once the file is made (e.g. from the page layout).
    std::function<size_t(const fs::path&)> readable = [](const fs::path&) { return size_t{0}; };
};
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Starts from the same state on each call, so the bytes are the same in every run. The unsigned
// arithmetic wraps by definition, and the top byte is taken because the low bits of such a
// generator repeat after a short period.
std::string Garbage(size_t n) {
    std::string bytes(n, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

// The columns must match what the store accepts, or each case built on this would be reported for
// its columns instead. The TEXT primary key makes SQLite keep a separate index, which some cases
// damage while the table stays whole.
void MakeOurTable(const fs::path& file) {
    ExecOn(file, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, ival INTEGER NOT NULL, fval REAL)");
}

// Must be enough rows for the table to take several leaf pages, so that losing one leaves others;
// MakeDamagedLeaf asserts this.
constexpr int kManyRows = 500;

// A well-formed store file with enough rows ("Key<i>" = i) to span many pages.
void MakeManyRows(const fs::path& file) {
    MakeOurTable(file);
    // One transaction around all inserts makes a single commit; without it each of the 500 rows
    // would be committed and synced on its own.
    std::string sql = "BEGIN;";
    for (int i = 0; i < kManyRows; ++i)
        sql += "INSERT INTO kv VALUES('Key" + std::to_string(i) + "', 'int', " + std::to_string(i) + ", NULL);";
    ExecOn(file, sql + "COMMIT;");
}

void OverwritePage(const fs::path& file, int64_t pageNumber) {
    std::string bytes = ReadBytes(file);
    // SQLite numbers pages from 1, so page 3 starts at byte 2 * 4096 = 8192. The fixtures rely on
    // pages of 4096 bytes, SQLite's default.
    const size_t offset = static_cast<size_t>(pageNumber - 1) * 4096;
    // Also stops a page number of -1, which QueryInt returns when it finds nothing: the offset
    // wraps to a huge value, far beyond the file's size.
    ASSERT_GE(bytes.size(), offset + 4096);
    bytes.replace(offset, 4096, Garbage(4096));
    WriteBytes(file, bytes);
}

// Runs a query that returns one integer, with a connection of its own.
int64_t QueryInt(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    // The result is -1 when there is no row and also when the query could not be prepared, since
    // stepping a null statement gives an error and not a row. Callers have to rule that value out.
    const int64_t v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return v;
}

// The middle leaf page of the kv table and how many rows it holds, from the page statistics.
const char* const kMiddleLeaf =
    "FROM dbstat WHERE name = 'kv' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET "
    "(SELECT COUNT(*) / 2 FROM dbstat WHERE name = 'kv' AND pagetype = 'leaf')";

// The key index's root page overwritten: the table itself is whole.
void MakeDamagedPages(const fs::path& file) {
    MakeManyRows(file);
    // A scan of the table does not need the index, so all 500 rows can still be read although the
    // file fails its integrity check.
    OverwritePage(file, QueryInt(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_kv_1'"));
}

// One leaf of the table overwritten: the rows on it are gone, the rows on both sides are not.
size_t RowsOutsideTheMiddleLeaf(const fs::path& file) {
    // On a table leaf each cell is one row, so a middle leaf with 100 cells would leave 500 - 100
    // = 400 rows. A failed query gives -1 and thus 501, which the caller's upper bound rejects.
    return static_cast<size_t>(kManyRows - QueryInt(file, std::string("SELECT ncell ") + kMiddleLeaf));
}
void MakeDamagedLeaf(const fs::path& file) {
    MakeManyRows(file);
    // Counted before the page is overwritten, while the statistics can still be read.
    const size_t outside = RowsOutsideTheMiddleLeaf(file);
    // Together the bounds make sure that the lost leaf holds at least one row and that at least
    // one row lies outside it.
    ASSERT_GT(outside, 0u);
    ASSERT_LT(outside, static_cast<size_t>(kManyRows));
    // Kept in a side file, since the damaged file no longer has page statistics to ask.
    WriteBytes(file.string() + ".expected", std::to_string(outside));
    OverwritePage(file, QueryInt(file, std::string("SELECT pageno ") + kMiddleLeaf));
}

// Changes one key in the key index alone, keeping the index's order: the table still holds
// "level" but the index now says "levem", so a lookup of "level" finds nothing.
void MakeIndexMissKey(const fs::path& file) {
    MakeOurTable(file);
    ExecOn(file, "INSERT INTO kv VALUES('Coins', 'int', 5000, NULL); INSERT INTO kv VALUES('level', 'int', 50, NULL); "
                 "INSERT INTO kv VALUES('MusicSlider', 'float', 1056964608, 0.5)");
    const int64_t page = QueryInt(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_kv_1'");
    std::string bytes = ReadBytes(file);
    const size_t begin = static_cast<size_t>(page - 1) * 4096;
    // The search starts at the index's page because the table's own page holds the same text and
    // must stay as it is.
    const size_t at = bytes.find("level", begin);
    // Fails when the text lies beyond the index page and also when it is not found, as npos is
    // larger than any offset.
    ASSERT_LT(at, begin + 4096);
    // Turns the last letter of "level" into 'm'. "levem" still sorts after "Coins" and
    // "MusicSlider", so the index stays in order and just disagrees with the table.
    bytes[at + 4] = 'm';
    WriteBytes(file, bytes);
}

const CorruptCase kCorruptFiles[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteBytes(f, Garbage(8192)); }, "file is not a database"},
    {"TextFile", [](const fs::path& f) { WriteBytes(f, "Coins=500\nlevel=3\n"); }, "file is not a database"},
    {"GarbageWithSideFiles",
     [](const fs::path& f) {
         // Side files lie beside the damaged file here, so the test can check that the -wal moves
         // along with it.
         WriteBytes(f, Garbage(4096));
         WriteBytes(fs::path(f.string() + "-wal"), Garbage(100));
         WriteBytes(fs::path(f.string() + "-shm"), Garbage(200));
     },
     "file is not a database"},
    {"ForeignTable", [](const fs::path& f) { ExecOn(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "unexpected table \"scores\""},
    {"ExtraTable",
     [](const fs::path& f) {
         MakeOurTable(f);
         ExecOn(f, "CREATE TABLE notes(text TEXT)");
     },
     "unexpected table \"notes\""},
    {"WrongColumns", [](const fs::path& f) { ExecOn(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value)"); },
     "table kv has unexpected columns"},
    {"UnknownKind",
     [](const fs::path& f) {
         MakeOurTable(f);
         // The row is well formed for SQLite and the table's columns are right; it is the store's
         // own check of the kind that must refuse it.
         ExecOn(f, "INSERT INTO kv VALUES('Coins', 'text', 5, NULL)");
     },
     "bad row for key \"Coins\""},
    {"IntOutOfRange",
     [](const fs::path& f) {
         MakeOurTable(f);
         // This is 2^32, one of the values that would quietly become 0 if cut to 32 bits.
         ExecOn(f, "INSERT INTO kv VALUES('Coins', 'int', 4294967296, NULL)");
     },
     "bad row for key \"Coins\""},
    {"FloatBitsAsText",
     [](const fs::path& f) {
         MakeOurTable(f);
         // SQLite keeps text it cannot turn into a number even in an INTEGER column, so the insert
         // succeeds and ival comes back as text.
         ExecOn(f, "INSERT INTO kv VALUES('MusicSlider', 'float', 'half', 0.5)");
     },
     "bad row for key \"MusicSlider\""},
    {"DamagedPages", MakeDamagedPages, "database disk image is malformed",
     [](const fs::path&) { return size_t{kManyRows}; }},
    {"DamagedTableLeaf", MakeDamagedLeaf, "database disk image is malformed",
     [](const fs::path& f) { return static_cast<size_t>(std::stoul(ReadBytes(f.string() + ".expected"))); }},
    {"IndexMissesAKey", MakeIndexMissKey, "database disk image is malformed",
     [](const fs::path&) { return size_t{3}; }},
    {"UnsupportedSchemaFormat",
     [](const fs::path& f) {
         MakeOurTable(f);
         ExecOn(f, "INSERT INTO kv VALUES('Key1', 'int', 1, NULL)");
         // The schema format is a big-endian number in bytes 44 to 47, so changing the last of
         // them is enough. SQLite then refuses the schema as a whole, which is why the good row
         // counts as unreadable here.
         std::string bytes = ReadBytes(f);
         bytes[47] = 9; // the header's schema format number, beyond any this SQLite knows
         WriteBytes(f, bytes);
     },
     "unsupported file format"},
    {"OneBadRowAmongGood",
     [](const fs::path& f) {
         MakeOurTable(f);
         // The bad row sits between two good ones, so reading must go on past it: Key1 and Key2
         // are kept and Coins is dropped.
         ExecOn(f, "INSERT INTO kv VALUES('Key1', 'int', 1, NULL); INSERT INTO kv VALUES('Coins', 'text', 5, NULL); "
                   "INSERT INTO kv VALUES('Key2', 'int', 2, NULL)");
     },
     "bad row for key \"Coins\"", [](const fs::path&) { return size_t{2}; }},
    {"ExtraTableBesideGoodRows",
     [](const fs::path& f) {
         MakeOurTable(f);
         // An extra table condemns the file although its kv rows are fine, yet Key7 must be
         // carried into the new one.
         ExecOn(f, "INSERT INTO kv VALUES('Key7', 'int', 7, NULL); CREATE TABLE notes(text TEXT)");
     },
     "unexpected table \"notes\"", [](const fs::path&) { return size_t{1}; }},
};

class KeyValueStoreCorruptFile : public KeyValueStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

// Rows named "Key<i>" in the fixtures hold i; any other kept row is checked by the count alone.
void ExpectKeyRowsIntact(const KeyValueStore& s) {
    for (const auto& [key, value] : s.All())
        if (key.rfind("Key", 0) == 0) {
            // The number after "Key" is the value the fixture gave that row, so "Key17" must hold
            // 17. Comparing variants also demands that it came back as an int.
            EXPECT_EQ(value, Value{std::stoi(key.substr(3))}) << key;
        }
}

TEST_P(KeyValueStoreCorruptFile, IsMovedAsideAndEveryReadableRowGoesOn) {
    const auto& c = GetParam();
    c.make(file);
    // The count, the bytes and the presence of a -wal are taken before Open, because Open moves
    // the file away and puts a new one in its place.
    const size_t readable = c.readable(file);
    const std::string original = ReadBytes(file);
    const bool hadWal = fs::exists(file.string() + "-wal");

    auto& s = Open();
    const fs::path aside = dir.Path() / ("settings.db.corrupt-" + std::to_string(kClockSeconds));
    // Exactly one entry: the whole recovery is told in one message and not in one per lost row.
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].level, LogLevel::Error);
    // The wording depends on whether something was rescued. OneBadRowAmongGood has two good rows,
    // so it reads "is damaged" and "with the 2 values it could read"; a text file reads "is
    // unreadable" and just gets a new file.
    const std::string outcome = readable == 0 ? " and started a new file"
                                              : " and started a new file with the " + std::to_string(readable) +
                                                    " values it could read";
    EXPECT_EQ(log.Captured()[0].text, "store: " + FileText() + (readable == 0 ? " is unreadable (" : " is damaged (") +
                                          c.reason + "); moved it aside as " + aside.string() + outcome);
    EXPECT_EQ(s.All().size(), readable);
    ExpectKeyRowsIntact(s);
    EXPECT_FALSE(s.HasPendingChanges()) << "the rows read must already be in the new file";
    // The file put aside must be the original byte for byte, so that recovery leaves the evidence
    // and the lost rows untouched.
    EXPECT_EQ(ReadBytes(aside), original);
    EXPECT_EQ(fs::exists(aside.string() + "-wal"), hadWal);

    // Asked before the key is written, when it still tells whether Coins was rescued.
    // IndexMissesAKey rescues it, so its 3 rows stay 3 after the write; OneBadRowAmongGood goes
    // from 2 to 3.
    const bool coinsKept = s.HasKey("Coins");
    s.SetInt("Coins", 10);
    EXPECT_TRUE(s.Save());
    // Cleared so that the last check covers the second Open alone: the replacement file must load
    // without a complaint.
    log.ClearCaptured();
    auto& again = Open();
    EXPECT_EQ(again.GetInt("Coins"), 10);
    EXPECT_EQ(again.All().size(), readable + (coinsKept ? 0 : 1));
    ExpectKeyRowsIntact(again);
    EXPECT_TRUE(log.Captured().empty());
}

// The index missed "level", so each upsert of it used to add a second row while the first
// kept winning at load: every later win was lost though Save reported success.
TEST_F(KeyValueStoreTest, AKeyTheIndexMissesTakesItsNewValue) {
    MakeIndexMissKey(file);
    auto& s = Open();
    EXPECT_EQ(s.GetInt("level"), 50);
    EXPECT_EQ(s.GetInt("Coins"), 5000);
    s.SetInt("level", 51);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Open().GetInt("level"), 51);
    // Counts rows with the key and not just the value read, since a duplicate row could stay
    // hidden behind the right answer.
    EXPECT_EQ(QueryInt(file, "SELECT COUNT(*) FROM kv WHERE key = 'level'"), 1);
    // A healthy file gives the single row "ok", so no other rows may exist. A query that failed
    // would give -1 and not pass for 0.
    EXPECT_EQ(QueryInt(file, "SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreCorruptFile, ::testing::ValuesIn(kCorruptFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, SecondCorruptFileInTheSameSecondKeepsTheFirstAside) {
    WriteBytes(file, "first");
    Open();
    // The store has to let go of its new file before that path is overwritten with the second
    // damaged one.
    store.reset();
    WriteBytes(file, "second");
    Open();
    const std::string base = dir.Path() / ("settings.db.corrupt-" + std::to_string(kClockSeconds));
    EXPECT_EQ(ReadBytes(base), "first");
    // The clock has not moved, so both files ask for the same name; the later one gets a suffix
    // instead of replacing the first.
    EXPECT_EQ(ReadBytes(base + "-2"), "second");
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// ---- Writes that fail --------------------------------------------------------------------------

// Lowers the file size limit to 0 so every write to a regular file fails: a full disk, as far
// as SQLite can tell, and one that holds for root too.
class FileSizeLimit {
public:
    FileSizeLimit() {
        // The default action of SIGXFSZ ends the process. Once it is ignored, the write returns an
        // error instead, and one other than "no space left", which is why the DiskFull case
        // expects "disk I/O error".
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit zero = old_;
        // Just the soft limit is lowered; with the hard limit untouched, an ordinary user may
        // raise it again. The limit counts for the whole process, so it should be held no longer
        // than the fault is needed.
        zero.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &zero);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal handling returns, so no write can meet the limit
        // while the signal would kill the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

// Another program holding the write lock (someone editing the file with the sqlite3 command).
// In exclusive locking mode it keeps readers out as well, until it closes.
class OtherWriter {
public:
    // Writers leaves a WAL file readable to others; Everyone shuts readers out as well.
    enum class Blocks { Writers, Everyone };
    OtherWriter(const fs::path& file, Blocks blocks) {
        sqlite3_open(file.c_str(), &db_);
        // Must come before BEGIN, which takes its locks by the mode in force. In WAL mode BEGIN
        // EXCLUSIVE alone holds back writers but not readers.
        if (blocks == Blocks::Everyone) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~OtherWriter() {
        // Nothing was written, so the COMMIT changes no data. In exclusive mode the locks outlive
        // it and are dropped by the close.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// Declared ahead because the case's functions take the fixture, while the fixture in turn is
// parameterised by the case.
class KeyValueStoreFault;

struct FaultCase {
    const char* name;
    bool beforeOpen;      // the fault is there when the store opens
    bool blockedForRoot;  // root ignores the fault, so the case is skipped when running as root
    // A function and not a string, because a reason can contain the folder's path, which exists
    // only once the fixture does.
    std::function<std::string(KeyValueStoreFault&)> reason;
    // May change the fixture's file path when beforeOpen is set, as no store has used it yet. What
    // it sets up must be undone completely by remove, after which the same store has to succeed.
    std::function<void(KeyValueStoreFault&)> inject;
    std::function<void(KeyValueStoreFault&)> remove;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreFault : public KeyValueStoreTest, public ::testing::WithParamInterface<FaultCase> {
public:
    ~KeyValueStoreFault() override {
        store.reset(); // its connection goes through the fault layer, so it closes first
        otherWriter.reset();
    }
    fs::path Folder() const { return file.parent_path(); }
    // Puts the file one folder deeper, so a case can block or replace that folder without touching
    // the temporary folder around it.
    void UseNestedFile() { file = dir.Path() / "data" / "settings.db"; }

    FaultVfs vfs;
    std::unique_ptr<FileSizeLimit> sizeLimit;
    std::unique_ptr<OtherWriter> otherWriter;
};

const FaultCase kFaults[] = {
    {"FolderPathIsAFile", true, false,
     [](KeyValueStoreFault& t) { return "cannot create folder " + t.Folder().string() + ": Not a directory"; },
     [](KeyValueStoreFault& t) {
         // The path has to switch first; Folder() would otherwise name the existing temporary
         // folder, which cannot be written as a file.
         t.UseNestedFile();
         WriteBytes(t.Folder(), "not a folder");
     },
     [](KeyValueStoreFault& t) { fs::remove(t.Folder()); }},
    {"FilePathIsAFolder", true, false, [](KeyValueStoreFault&) { return std::string("it is not a regular file"); },
     [](KeyValueStoreFault& t) { fs::create_directory(t.file); },
     [](KeyValueStoreFault& t) { fs::remove(t.file); }},
    {"ReadOnlyFolder", true, true, [](KeyValueStoreFault&) { return std::string("unable to open database file"); },
     [](KeyValueStoreFault& t) {
         t.UseNestedFile();
         fs::create_directory(t.Folder());
         // Without write permission no file can be created in the folder, though it can still be
         // listed and entered.
         fs::permissions(t.Folder(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](KeyValueStoreFault& t) { fs::permissions(t.Folder(), fs::perms::owner_all); }},
    {"ReadOnlyFile", true, true, [](KeyValueStoreFault&) { return std::string("the file is read-only"); },
     [](KeyValueStoreFault& t) {
         MakeOurTable(t.file);
         fs::permissions(t.file, fs::perms::owner_read);
     },
     [](KeyValueStoreFault& t) { fs::permissions(t.file, fs::perms::owner_read | fs::perms::owner_write); }},
    {"FileReplacedByAFolder", false, false,
     [](KeyValueStoreFault&) { return std::string("it is not a regular file"); },
     [](KeyValueStoreFault& t) {
         // An open connection follows the renamed file, so its writes could still succeed where
         // nobody looks. The old file is not put back afterwards, so the MusicSlider value saved
         // earlier has to be written again from memory.
         fs::rename(t.file, t.file.string() + ".old");
         fs::create_directory(t.file);
     },
     [](KeyValueStoreFault& t) { fs::remove(t.file); }},
    {"DiskFull", false, false, [](KeyValueStoreFault&) { return std::string("disk I/O error"); },
     [](KeyValueStoreFault& t) { t.sizeLimit = std::make_unique<FileSizeLimit>(); },
     [](KeyValueStoreFault& t) { t.sizeLimit.reset(); }},
    {"LockedByAnotherProgram", false, false, [](KeyValueStoreFault&) { return std::string("database is locked"); },
     [](KeyValueStoreFault& t) { t.otherWriter = std::make_unique<OtherWriter>(t.file, OtherWriter::Blocks::Writers); },
     [](KeyValueStoreFault& t) { t.otherWriter.reset(); }},
    {"WriteErrors", false, false, [](KeyValueStoreFault&) { return std::string("disk I/O error"); },
     [](KeyValueStoreFault& t) { t.vfs.faults.writeErrors = true; },
     [](KeyValueStoreFault& t) { t.vfs.faults.writeErrors = false; }},
    {"DiskFullInTheFileLayer", false, false, [](KeyValueStoreFault&) { return std::string("database or disk is full"); },
     [](KeyValueStoreFault& t) { t.vfs.faults.diskFull = true; },
     [](KeyValueStoreFault& t) { t.vfs.faults.diskFull = false; }},
    {"ReadOnlyFileEvenForRoot", true, false, [](KeyValueStoreFault&) { return std::string("the file is read-only"); },
     [](KeyValueStoreFault& t) {
         // The table is made before the flag is set, since this helper's connection goes through
         // the fault layer as well.
         MakeOurTable(t.file);
         t.vfs.faults.readOnlyFile = true;
     },
     [](KeyValueStoreFault& t) { t.vfs.faults.readOnlyFile = false; }},
    {"NoSideFilesEvenForRoot", true, false, [](KeyValueStoreFault&) { return std::string("unable to open database file"); },
     [](KeyValueStoreFault& t) {
         MakeOurTable(t.file);
         // WAL mode is recorded in the file, so a later open needs the side files. They are
         // forbidden only after this, because the switch itself needs them too.
         ExecOn(t.file, "PRAGMA journal_mode=WAL");
         t.vfs.faults.noSideFiles = true;
     },
     [](KeyValueStoreFault& t) { t.vfs.faults.noSideFiles = false; }},
    {"HeldExclusivelyByAnotherProgram", true, false,
     [](KeyValueStoreFault&) { return std::string("database is locked"); },
     [](KeyValueStoreFault& t) { t.otherWriter = std::make_unique<OtherWriter>(t.file, OtherWriter::Blocks::Everyone); },
     [](KeyValueStoreFault& t) { t.otherWriter.reset(); }},
};

// Runs one fault through its whole life: it appears before or after opening, three flushes fail
// with the values kept, it is removed, and the same store then saves without being reopened.
TEST_P(KeyValueStoreFault, KeepsValuesDirtyReportsFailureAndSavesOnceTheFaultIsGone) {
    const auto& c = GetParam();
    if (c.blockedForRoot && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, which ignores folder permissions; the other fault cases cover this path";

    if (c.beforeOpen) {
        // Injected ahead of Open, since some cases change the path Open is to use.
        c.inject(*this);
        Open();
        ASSERT_EQ(log.Captured().size(), 1u);
        EXPECT_EQ(log.Captured()[0].text, "store: cannot open " + FileText() + ": " + c.reason(*this) +
                                              "; keeping values in memory until it can be written");
    } else {
        // Here the store is healthy and has one value on disk, so the fault hits a connection
        // already in use and the end of the test can check that the older value survived.
        Open().SetFloat("MusicSlider", 0.25f);
        ASSERT_TRUE(store->Save());
        c.inject(*this);
    }
    // Drops the message from opening, so the counts below cover the failed flushes alone.
    log.ClearCaptured();

    store->SetInt("Coins", 700);
    store->SetInt("level", 3);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("store: cannot save to " + FileText() + ": " + c.reason(*this))) << log.Captured().back().text;
    EXPECT_FALSE(store->CommitFrame());
    EXPECT_FALSE(store->CommitFrame());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a failing end-of-frame commit must not log every frame";
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("Coins"), 700);
    EXPECT_EQ(store->GetInt("level"), 3);

    c.remove(*this);
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasPendingChanges());
    // Still the one error from the first failed Save: recovering logs no further error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    log.ClearCaptured();
    auto& again = Open();
    EXPECT_EQ(again.GetInt("Coins"), 700);
    EXPECT_EQ(again.GetInt("level"), 3);
    if (!c.beforeOpen) {
        EXPECT_EQ(again.GetFloat("MusicSlider"), 0.25f);
    }
    EXPECT_TRUE(log.Captured().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, KeyValueStoreFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing into a connection whose file was deleted would go to an inode nobody can find again.
TEST_F(KeyValueStoreTest, RewritesEveryValueWhenTheFileIsDeletedUnderIt) {
    auto& s = Open();
    s.SetInt("Coins", 500);
    s.SetFloat("MusicSlider", 0.5f);
    ASSERT_TRUE(s.Save());
    // Removing a name that does not exist is no error here, so it does not matter which side files
    // are present. The store keeps its open handles to the deleted files.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);

    // Just this key is pending. Coins and MusicSlider can be found again only if the store notices
    // the loss and writes its whole content.
    s.SetInt("level", 2);
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(log.Contains("store: " + FileText() + " was removed or replaced; writing every value to it again"));

    auto& again = Open();
    EXPECT_EQ(again.GetInt("Coins"), 500);
    EXPECT_EQ(again.GetFloat("MusicSlider"), 0.5f);
    EXPECT_EQ(again.GetInt("level"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A file another program holds past the wait is still read, without locking; the changes made
// meanwhile are written once the lock is gone, beside the file's other keys.
TEST_F(KeyValueStoreTest, FileLockedByAnotherProgramStillProvidesItsValues) {
    auto& first = Open();
    first.SetInt("Coins", 500);
    first.SetInt("level", 4);
    ASSERT_TRUE(first.Save());
    // An open connection to the WAL file would keep the other program from getting its exclusive
    // lock, so the first store is closed before the lock is taken.
    store.reset();

    auto lock = std::make_unique<OtherWriter>(file, OtherWriter::Blocks::Everyone);
    auto& s = Open();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(s.GetInt("Coins"), 500);
    EXPECT_EQ(s.GetInt("level"), 4);
    s.SetInt("level", 5);
    EXPECT_FALSE(s.Save());

    lock.reset();
    EXPECT_TRUE(s.Save());
    // The file could be read at open, so the pending level 5 replaces its 4 while the untouched
    // Coins stays. For a file that could not be read the rule is the reverse: its values win.
    EXPECT_EQ(s.GetInt("Coins"), 500);
    EXPECT_EQ(s.GetInt("level"), 5);
    EXPECT_EQ(Open().GetInt("level"), 5);
}

} // namespace
} // namespace rc

namespace rc {
namespace {

// Files with progress in them, read through the fault layer.
class KeyValueStoreSavedProgress : public KeyValueStoreTest {
public:
    // Writes the progress through the fault layer while no fault is set, then closes the store and
    // clears the log, so each test starts with its own Open and chooses the faults for it.
    KeyValueStoreSavedProgress() {
        auto& s = Open();
        s.SetInt("level", 50);
        s.SetInt("Coins", 5000);
        s.SetFloat("MusicSlider", 0.5f);
        EXPECT_TRUE(s.Save());
        store.reset();
        log.ClearCaptured();
    }
    // The fault layer is a member of this class and goes before the base's store, so the store has
    // to be closed here.
    ~KeyValueStoreSavedProgress() override { store.reset(); }

    void ExpectProgress(const KeyValueStore& s) {
        EXPECT_EQ(s.GetInt("level"), 50);
        EXPECT_EQ(s.GetInt("Coins"), 5000);
        EXPECT_EQ(s.GetFloat("MusicSlider"), 0.5f);
    }

    FaultVfs vfs;
};

// A lock held for a moment at start-up used to start the game from defaults.
TEST_F(KeyValueStoreSavedProgress, ABrieflyLockedFileIsWaitedFor) {
    vfs.faults.busyLocks = 3;
    auto& s = Open();
    EXPECT_TRUE(log.Captured().empty()) << log.Captured()[0].text;
    ExpectProgress(s);
    // Shows that the open succeeded by waiting: the three busy locks were met and the busy handler
    // was asked to wait at least once.
    EXPECT_GT(vfs.sleeps, 0);
}

// The first value written after start used to replace the whole saved progress: level 50 and
// 5,000 coins became whatever the defaults led to.
TEST_F(KeyValueStoreSavedProgress, AnUnreadableFileKeepsItsValuesOverOnesWrittenMeanwhile) {
    vfs.faults.readErrors = true;
    auto& s = Open();
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].text, "store: cannot read " + FileText() +
                                          ": disk I/O error; starting from defaults, and its values win once it can be read");
    EXPECT_EQ(s.GetInt("level"), 0);
    // Acts like a game that starts from defaults: level becomes 1 because the stored 50 is not
    // known yet.
    s.SetInt("level", s.GetInt("level") + 1);
    s.SetInt("Coins", 90);
    s.SetInt("Ball3", 1); // a key the file does not have
    EXPECT_FALSE(s.CommitFrame());
    EXPECT_FALSE(s.Save());

    vfs.faults.readErrors = false;
    EXPECT_TRUE(s.Save());
    ExpectProgress(s);
    EXPECT_EQ(s.GetInt("Ball3"), 1);
    // The two are level and Coins, which exist in the file and were also written meanwhile. Ball3
    // has no value there to lose to, so it is kept and not counted.
    EXPECT_TRUE(log.Contains("store: read " + FileText() + " at last; its values replace 2 written before it could be read"));
    log.ClearCaptured();
    auto& again = Open();
    ExpectProgress(again);
    EXPECT_EQ(again.GetInt("Ball3"), 1);
    EXPECT_TRUE(log.Captured().empty());
}

struct ReadOnlyCase {
    const char* name;
    bool needsNonRoot; // real permissions, which root ignores
    std::function<void(KeyValueStoreSavedProgress&)> inject;
    std::function<void(KeyValueStoreSavedProgress&)> remove;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreReadOnly : public KeyValueStoreSavedProgress, public ::testing::WithParamInterface<ReadOnlyCase> {};

// A folder where no -shm file can be made used to give an empty store.
TEST_P(KeyValueStoreReadOnly, AReadableFileStillProvidesItsValues) {
    const auto& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "running as root, which ignores folder permissions";
    c.inject(*this);
    auto& s = Open();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ExpectProgress(s);
    s.SetInt("level", 51);
    EXPECT_FALSE(s.Save());
    // The checks above are EXPECTs, so a failing one still gets here and the permissions are
    // restored; a folder without write permission could not be emptied by an ordinary user.
    c.remove(*this);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(Open().GetInt("level"), 51);
    EXPECT_EQ(store->GetInt("Coins"), 5000);
}

const ReadOnlyCase kReadOnly[] = {
    {"FolderPermissions", true,
     [](KeyValueStoreSavedProgress& t) { fs::permissions(t.dir.Path(), fs::perms::owner_read | fs::perms::owner_exec); },
     [](KeyValueStoreSavedProgress& t) { fs::permissions(t.dir.Path(), fs::perms::owner_all); }},
    {"NoSideFiles", false, [](KeyValueStoreSavedProgress& t) { t.vfs.faults.noSideFiles = true; },
     [](KeyValueStoreSavedProgress& t) { t.vfs.faults.noSideFiles = false; }},
    {"ReadOnlyFile", false, [](KeyValueStoreSavedProgress& t) { t.vfs.faults.readOnlyFile = true; },
     [](KeyValueStoreSavedProgress& t) { t.vfs.faults.readOnlyFile = false; }},
};

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreReadOnly, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

// A commit whose fsync fails is not on disk, whatever got written before it.
TEST_F(KeyValueStoreSavedProgress, AFailedFsyncIsNeverReportedAsSaved) {
    auto& s = Open();
    s.SetInt("level", 51);
    vfs.faults.syncErrors = true;
    EXPECT_FALSE(s.Save());
    // The rows may have reached the file before the fsync failed, but they must stay pending so
    // that the next Save tries again.
    EXPECT_TRUE(s.HasPendingChanges());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    vfs.faults.syncErrors = false;
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.HasPendingChanges());
    EXPECT_EQ(Open().GetInt("level"), 51);
}

// An unwritable file used to be reopened every frame: 100,000 frames took a minute.
TEST_F(KeyValueStoreSavedProgress, RetriesOfAnUnwritableFileBackOff) {
    vfs.faults.readOnlyFile = true;
    auto& s = Open();
    s.SetInt("level", 51);
    // Taken after Open, so that only the opens caused by retries are counted.
    const int opensBefore = vfs.databaseOpens;
    double now = 0;
    constexpr int kFrames = 100000;
    for (int frame = 0; frame < kFrames; ++frame) {
        now += 1.0 / 60;
        EXPECT_FALSE(s.CommitFrame(now));
    }
    const int opens = vfs.databaseOpens - opensBefore;
    // 100,000 frames at 60 a second are about 1,667 seconds, so with pauses at their cap there is
    // one open per cap length; 20 more allow for the shorter pauses at the start. If the cap were
    // 10 seconds, the limits would be 166 + 20 = 186 and, 40 lower, 146.
    const int atMostOnePerPause = static_cast<int>(kFrames / 60.0 / KeyValueStore::kMaxRetryPause) + 20;
    EXPECT_LE(opens, atMostOnePerPause);
    EXPECT_GE(opens, atMostOnePerPause - 40) << "it must keep trying";
    EXPECT_TRUE(s.HasPendingChanges());

    vfs.faults.readOnlyFile = false;
    // Counts the frames refused between the file becoming writable and the next try, which is at
    // most one full pause at 60 frames a second, with one frame for rounding. The bound of 1000
    // ends the loop if no try succeeds.
    int waited = 0;
    while (!s.CommitFrame(now += 1.0 / 60) && waited < 1000) ++waited;
    EXPECT_LE(waited, KeyValueStore::kMaxRetryPause * 60 + 1) << "the pause never grows past its cap";
    EXPECT_EQ(Open().GetInt("level"), 51);
}

TEST_F(KeyValueStoreSavedProgress, SaveTriesAtOnceWhateverThePause) {
    vfs.faults.readOnlyFile = true;
    auto& s = Open();
    s.SetInt("level", 51);
    // This first attempt reaches the file, fails and starts the pause; the calls after it pass the
    // same time, so none of the pause elapses.
    EXPECT_FALSE(s.CommitFrame(1.0));
    EXPECT_FALSE(s.CommitFrame(1.0)) << "within the pause";
    vfs.faults.readOnlyFile = false;
    EXPECT_FALSE(s.CommitFrame(1.0)) << "still within the pause: the file is not touched";
    EXPECT_TRUE(s.Save());
    // The time is still 1.0, so a success here shows that the Save left no pause in force.
    EXPECT_TRUE(s.CommitFrame(1.0));
}

} // namespace
} // namespace rc
