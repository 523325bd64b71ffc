// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace quelta::engine {

// The dialogue's source of chance. Production reseeds from the time of day; tests script it.
class Random {
public:
    virtual ~Random() = default;
    // Sets the generator from the time of day of the clock, in milliseconds.
    virtual void reseed() = 0;
    // Reseeds for a draw that replaces a rejected one: from the clock's next reading, so that the
    // rejected draw is not simply repeated. By default a plain reseed.
    virtual void reseedFromNextReading() { reseed(); }
    // A uniformly drawn integer from 0 to n - 1; 0 when n <= 0.
    virtual int below(int n) = 0;
};

constexpr std::int64_t millisecondsPerDay = 24LL * 60 * 60 * 1000;

// Milliseconds since local midnight. Reads the clock only; the local time's offset from UTC is
// taken from the time zone once per minute of the clock.
std::int64_t systemMillisecondsOfDay();

// The production generator: a small deterministic generator whose seed is the clock's time of
// day in milliseconds, so two reseeds within one clock reading give the same draws.
class ClockSeededRandom : public Random {
public:
    explicit ClockSeededRandom(
        std::function<std::int64_t()> millisecondsOfDay = systemMillisecondsOfDay);
    void reseed() override;
    // Seeds from the clock when it has moved on since the last seed; otherwise from the
    // millisecond after the last seed (0 after the day's last), the reading the clock shows
    // next, without waiting for it.
    void reseedFromNextReading() override;
    int below(int n) override;

private:
    void seed(std::int64_t millisecondsOfDay);

    std::function<std::int64_t()> clock_;
    std::int64_t seed_ = 0;
    std::uint64_t state_ = 0;
};

} // namespace quelta::engine
