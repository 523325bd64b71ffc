// SPDX-License-Identifier: MIT
#include "engine/Random.h"

#include "engine/IdleRemark.h"

#include <gtest/gtest.h>

#include <ctime>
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

// The draws of a generator seeded at `millisecondsOfDay`.
std::vector<int> drawsSeededAt(std::int64_t millisecondsOfDay) {
    ClockSeededRandom random([=] { return millisecondsOfDay; });
    return drawsAfterReseed(random, 90, 20);
}

std::vector<int> nextDraws(ClockSeededRandom& random) {
    std::vector<int> draws;
    for (int i = 0; i < 20; ++i)
        draws.push_back(random.below(90));
    return draws;
}

TEST(ClockSeededRandom, reseedFromNextReading_withTheClockStill_takesTheNextMillisecond) {
    const std::int64_t now = 45'296'789;
    ClockSeededRandom random([=] { return now; });
    random.reseedFromNextReading();
    EXPECT_EQ(nextDraws(random), drawsSeededAt(now + 1));
    random.reseedFromNextReading();
    EXPECT_EQ(nextDraws(random), drawsSeededAt(now + 2));
    random.reseed(); // a plain reseed reads the clock as it stands
    EXPECT_EQ(nextDraws(random), drawsSeededAt(now));
}

TEST(ClockSeededRandom, reseedFromNextReading_afterTheClockMovedOn_takesTheClock) {
    struct Case {
        const char* name;
        std::int64_t seeded;
        std::int64_t clock;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"moved on", 1000, 1005, 1005},
        {"still", 1000, 1000, 1001},
        {"still at the day's last millisecond", millisecondsPerDay - 1, millisecondsPerDay - 1, 0},
        {"moved on past midnight", millisecondsPerDay - 1, 3, 3},
        {"behind the last seed", 1000, 990, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t clock = c.seeded;
        ClockSeededRandom random([&] { return clock; });
        clock = c.clock;
        random.reseedFromNextReading();
        EXPECT_EQ(nextDraws(random), drawsSeededAt(c.expected));
    }
}

// A clock that moves on by a millisecond every `readsPerMillisecond` readings, from `start`.
struct SteppingClock {
    std::int64_t start;
    int readsPerMillisecond;
    std::int64_t reads = 0;
    std::int64_t operator()() {
        return (start + reads++ / readsPerMillisecond) % millisecondsPerDay;
    }
};

// A generator on `clock`, whose readings start at its start once the generator is made.
ClockSeededRandom randomOn(SteppingClock& clock) {
    ClockSeededRandom random([&clock] { return clock(); });
    clock.reads = 0;
    return random;
}

// The threshold as drawn by reseeding from the clock before every draw until the clock has moved
// on far enough: what a loop waiting on the clock gives.
int thresholdWaitingOnTheClock(ClockSeededRandom& random) {
    int threshold = 0;
    do {
        random.reseed();
        threshold = random.below(90) + 1;
    } while (threshold < 60);
    return threshold;
}

// Whether the clock moves at every reading or never at all, the threshold and the draws after it
// are those of a loop that waits, reading the clock many times per millisecond.
TEST(IdleThreshold, isWhatWaitingOnTheClockGives_withoutWaiting) {
    int redrawn = 0;
    for (const std::int64_t start :
         {std::int64_t{0}, std::int64_t{45'296'000}, millisecondsPerDay - 300}) {
        for (std::int64_t t = start; t < start + 500; ++t) {
            for (const int readsPerMillisecond : {1, 7, 1'000'000}) {
                SteppingClock waitingClock{t, 30};
                ClockSeededRandom waiting = randomOn(waitingClock);
                const int expected = thresholdWaitingOnTheClock(waiting);
                SteppingClock clock{t, readsPerMillisecond};
                ClockSeededRandom random = randomOn(clock);
                ASSERT_EQ(drawIdleThreshold(random), expected) << t << " " << readsPerMillisecond;
                ASSERT_EQ(nextDraws(random), nextDraws(waiting)) << t << " " << readsPerMillisecond;
                if (clock.reads > 1)
                    ++redrawn;
            }
        }
    }
    EXPECT_GT(redrawn, 1000); // many thresholds were drawn again
}

TEST(IdleThreshold, liesFromSixtyToNinety_everyValueDrawn) {
    std::set<int> seen;
    for (std::int64_t t = 0; t < 5000; ++t) {
        ClockSeededRandom random([=] { return t; });
        const int threshold = drawIdleThreshold(random);
        ASSERT_GE(threshold, 60);
        ASSERT_LE(threshold, 90);
        seen.insert(threshold);
    }
    EXPECT_EQ(seen.size(), 31u);
}

// The time of day as read from the time zone at every call.
std::int64_t millisecondsOfDayFromTheZone() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const std::tm local = *std::localtime(&seconds);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return ((local.tm_hour * 60LL + local.tm_min) * 60LL + local.tm_sec) * 1000LL + millis;
}

TEST(ClockSeededRandom, systemClock_agreesWithTheTimeZoneAtEveryCall) {
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t before = millisecondsOfDayFromTheZone();
        const std::int64_t reading = systemMillisecondsOfDay();
        const std::int64_t after = millisecondsOfDayFromTheZone();
        if (after < before)
            continue; // midnight passed
        ASSERT_GE(reading, before);
        ASSERT_LE(reading, after);
    }
}

} // namespace
} // namespace quelta::engine
