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

} // namespace

std::int64_t systemMillisecondsOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The dialogue runs on one thread, so the shared result of localtime is safe here.
    const std::tm local = *std::localtime(&seconds);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return ((local.tm_hour * 60LL + local.tm_min) * 60LL + local.tm_sec) * 1000LL + millis;
}

ClockSeededRandom::ClockSeededRandom(std::function<std::int64_t()> millisecondsOfDay)
    : clock_(std::move(millisecondsOfDay)) {
    reseed();
}

void ClockSeededRandom::reseed() {
    state_ = static_cast<std::uint64_t>(clock_());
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
