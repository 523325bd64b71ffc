// SPDX-License-Identifier: MIT
#include "Random.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace quelta::engine {

namespace {

// SplitMix64: small, fast and fully determined by its state.
std::uint64_t nextSplitMix(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// x mod m in 0 to m - 1, also for a negative x.
std::int64_t floorMod(std::int64_t x, std::int64_t m) {
    return ((x % m) + m) % m;
}

} // namespace

std::int64_t systemMillisecondsOfDay() {
    using namespace std::chrono;
    constexpr std::int64_t millisecondsPerMinute = 60'000;
    const std::int64_t now =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t minute =
        (now - floorMod(now, millisecondsPerMinute)) / millisecondsPerMinute;
    // The local offset from UTC changes only at whole minutes. Asking the time zone for it may
    // look at the zone's file every time, so it is asked once per minute, not once per reseed.
    thread_local std::int64_t offsetMinute = std::numeric_limits<std::int64_t>::min();
    thread_local std::int64_t offset = 0;
    if (minute != offsetMinute) {
        const auto seconds = static_cast<std::time_t>(minute * 60);
        const std::tm local = *std::localtime(&seconds);
        const std::int64_t localOfDay =
            ((local.tm_hour * 60LL + local.tm_min) * 60LL + local.tm_sec) * 1000LL;
        offset = localOfDay - floorMod(minute * millisecondsPerMinute, millisecondsPerDay);
        offsetMinute = minute;
    }
    return floorMod(now + offset, millisecondsPerDay);
}

ClockSeededRandom::ClockSeededRandom(std::function<std::int64_t()> millisecondsOfDay)
    : clock_(std::move(millisecondsOfDay)) {
    reseed();
}

void ClockSeededRandom::reseed() {
    seed(clock_());
}

void ClockSeededRandom::reseedFromNextReading() {
    const std::int64_t now = clock_();
    // Moved on: ahead of the last seed by less than half a day, across midnight too.
    const std::int64_t ahead = floorMod(now - seed_, millisecondsPerDay);
    if (ahead > 0 && ahead < millisecondsPerDay / 2)
        seed(now);
    else
        seed(seed_ + 1 < millisecondsPerDay ? seed_ + 1 : 0);
}

void ClockSeededRandom::seed(std::int64_t millisecondsOfDay) {
    seed_ = millisecondsOfDay;
    state_ = static_cast<std::uint64_t>(millisecondsOfDay);
}

int ClockSeededRandom::below(int n) {
    if (n <= 0)
        return 0;
    // Rejection keeps every result equally likely.
    const auto range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t draw = 0;
    do
        draw = nextSplitMix(state_);
    while (draw >= limit);
    return static_cast<int>(draw % range);
}

} // namespace quelta::engine
