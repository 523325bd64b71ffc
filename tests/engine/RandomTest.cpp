#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quelta::engine {
namespace {

std::vector<int> drawsAfterReseed(ClockSeededRandom& random, int n, int count) {
    random.reseed();
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(random.below(n));
    return draws;
}

TEST(ClockSeededRandom, reseedWithinOneClockReading_repeatsTheSameDraws) {
    std::int64_t now = 45'296'789; // 12:34:56.789
    ClockSeededRandom random([&] { return now; });
    const auto first = drawsAfterReseed(random, 90, 20);
    EXPECT_EQ(drawsAfterReseed(random, 90, 20), first);
    now += 1;
    EXPECT_NE(drawsAfterReseed(random, 90, 20), first);
}

TEST(ClockSeededRandom, draws_coverExactlyZeroToBelowN) {
    ClockSeededRandom random([] { return 1000; });
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int draw = random.below(6);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 6);
        seen.insert(draw);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(ClockSeededRandom, belowZeroOrLess_isZero) {
    ClockSeededRandom random([] { return 0; });
    EXPECT_EQ(random.below(0), 0);
    EXPECT_EQ(random.below(-5), 0);
    EXPECT_EQ(random.below(1), 0);
}

TEST(ClockSeededRandom, systemClock_givesTheTimeOfDayInMilliseconds) {
    const auto millis = systemMillisecondsOfDay();
    EXPECT_GE(millis, 0);
    EXPECT_LT(millis, 24LL * 60 * 60 * 1000 + 1000); // a leap second fits too
}

} // namespace
} // namespace quelta::engine
