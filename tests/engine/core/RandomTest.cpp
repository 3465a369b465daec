/*
 * Pins down the seeded generator's contract: integer ranges leave out the maximum, floats stay
 * within 0 to 1, and equal seeds repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace rc;

TEST(Random, IntegerRangesExcludeTheMaximum) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.Range(1, 2), 1);
    EXPECT_EQ(r.Range(1, 1), 1) << "an empty range yields its minimum";
    EXPECT_EQ(r.Range(3, -2), 3);
    // The width of this range does not fit in a 32-bit signed int, so a plain int subtraction
    // would overflow.
    int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random r(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = r.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    // Of 200000 even draws, about 20 should fall within 1e-4 of each end.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.f - 1e-4f);
    EXPECT_EQ(r.Range(2.f, 2.f), 2.f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs = differs || x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
