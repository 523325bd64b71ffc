#pragma once

#include <cstdint>
#include <optional>

namespace quelta::engine {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour-index table: 1 silver, 2 black, 3 white, 4 yellow, 5 red, 6 blue. Any other index
// names no colour.
std::optional<Rgb> colorOfIndex(int colorIndex);

} // namespace quelta::engine
