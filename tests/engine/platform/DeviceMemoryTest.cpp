/*
 * Tests how the machine's memory size is read from meminfo-style text. ParseMemTotal is fed
 * literal strings and gives whole megabytes or no value, while SystemDeviceMemory is built on a
 * real path and turns a failed read or parse into a fallback size plus an error text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/platform/DeviceMemory.h"
#include "tests/support/TestEngine.h"

using rc::SystemDeviceMemory;

namespace {

struct MeminfoCase {
    const char* name;
    const char* text;
    std::optional<int> megabytes;
};

// PrintToStringParamName builds each test's name from this output, so it must print just the case
// name, which has to be unique and free of spaces.
std::ostream& operator<<(std::ostream& os, const MeminfoCase& c) { return os << c.name; }

class Meminfo : public ::testing::TestWithParam<MeminfoCase> {};

TEST_P(Meminfo, GivesTheTotalInMegabytesOrNone) { EXPECT_EQ(SystemDeviceMemory::ParseMemTotal(GetParam().text), GetParam().megabytes); }

// kB are divided by 1024 and rounded down: 16314492 / 1024 gives 15932, and 2047 gives 1. A result
// of 0, as from 1000 kB, counts as no value. The two huge numbers differ: the first fits 64 bits
// but its megabytes exceed an int, the second fits neither.
const MeminfoCase kMeminfo[] = {
    {"Desktop", "MemTotal:       16314492 kB\nMemFree:         1234567 kB\n", 15932},
    {"NotFirstLine", "MemFree: 10 kB\nMemTotal: 2560000 kB\n", 2500},
    {"ExactlyOneMegabyte", "MemTotal: 1024 kB", 1},
    {"RoundsDown", "MemTotal: 2047 kB\n", 1},
    {"TabSeparated", "MemTotal:\t4194304 kB\n", 4096},
    {"Missing", "MemFree: 10 kB\n", std::nullopt},
    {"Empty", "", std::nullopt},
    {"NoNumber", "MemTotal: lots kB\n", std::nullopt},
    {"NegativeNumber", "MemTotal: -5 kB\n", std::nullopt},
    {"OtherUnit", "MemTotal: 16 GB\n", std::nullopt},
    {"BelowAMegabyte", "MemTotal: 1000 kB\n", std::nullopt},
    {"BeyondAnInt", "MemTotal: 99999999999999999 kB\n", std::nullopt},
    {"NumberTooLongForAnyInteger", "MemTotal: 999999999999999999999999999 kB\n", std::nullopt},
    {"KeyInsideAnotherLine", "XMemTotal: 4194304 kB\n", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(DeviceMemory, Meminfo, ::testing::ValuesIn(kMeminfo), ::testing::PrintToStringParamName());

TEST(DeviceMemory, AFileItCannotReadGivesTheFallbackAndSaysWhy) {
    SystemDeviceMemory memory("/nonexistent/meminfo");
    EXPECT_EQ(memory.SystemMemoryMb(), SystemDeviceMemory::kFallbackMb);
    EXPECT_EQ(memory.error(), "cannot read /nonexistent/meminfo");
}

TEST(DeviceMemory, AFileWithoutATotalGivesTheFallbackAndSaysWhy) {
    rc::test::TempDir dir;
    dir.Write("meminfo", "MemFree: 10 kB\n");
    SystemDeviceMemory memory((dir.path() / "meminfo").string());
    EXPECT_EQ(memory.SystemMemoryMb(), SystemDeviceMemory::kFallbackMb);
    EXPECT_EQ(memory.error(), (dir.path() / "meminfo").string() + " holds no MemTotal line in kB");
}

TEST(DeviceMemory, ThisMachineReportsItsMemory) {
    // The default source is read here, so the result depends on the host; only a positive size is
    // required.
    SystemDeviceMemory memory;
    EXPECT_EQ(memory.error(), "");
    EXPECT_GT(memory.SystemMemoryMb(), 0);
}

} // namespace
