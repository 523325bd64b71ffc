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
    // A uniformly drawn integer from 0 to n - 1; 0 when n <= 0.
    virtual int below(int n) = 0;
};

// Milliseconds since local midnight.
std::int64_t systemMillisecondsOfDay();

// The production generator: a small deterministic generator whose seed is the clock's time of
// day in milliseconds, so two reseeds within one clock reading give the same draws.
class ClockSeededRandom : public Random {
public:
    explicit ClockSeededRandom(
        std::function<std::int64_t()> millisecondsOfDay = systemMillisecondsOfDay);
    void reseed() override;
    int below(int n) override;

private:
    std::function<std::int64_t()> clock_;
    std::uint64_t state_ = 0;
};

} // namespace quelta::engine
