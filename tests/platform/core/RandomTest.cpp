/*
 * Two generators seeded alike must give equal floats, and 10000 draws must stay within their
 * ranges.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace {

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    sf::Random a(42), b(42);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        const float f = a.Range(-1.0f, 2.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 2.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 2.0f);
        const int k = a.Range(3, 7);
        // The result is dropped; the call only keeps b in step with a.
        b.Range(3, 7);
        EXPECT_GE(k, 3);
        EXPECT_LT(k, 7);
        sawMin |= k == 3;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range gives its lower bound
}

}  // namespace
