#include "Colors.h"

#include <array>

namespace quelta::engine {

std::optional<Rgb> colorOfIndex(int colorIndex) {
    static constexpr std::array<Rgb, 6> table{{
        {192, 192, 192}, // 1 silver
        {0, 0, 0},       // 2 black
        {255, 255, 255}, // 3 white
        {255, 255, 0},   // 4 yellow
        {255, 0, 0},     // 5 red
        {0, 0, 255},     // 6 blue
    }};
    if (colorIndex < 1 || colorIndex > static_cast<int>(table.size()))
        return std::nullopt;
    return table[static_cast<std::size_t>(colorIndex - 1)];
}

} // namespace quelta::engine
