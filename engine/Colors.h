// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quelta::engine {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour-index table: the index that the colour menus, UserColor and CpuColor hold, and
// the colour each one names. Any other index names no colour.
inline constexpr int silverIndex = 1;
inline constexpr int blackIndex = 2;
inline constexpr int whiteIndex = 3;
inline constexpr int yellowIndex = 4;
inline constexpr int redIndex = 5;
inline constexpr int blueIndex = 6;

// Entry i - 1 is the colour of index i.
inline constexpr std::array<Rgb, 6> colorIndexTable{{
    {192, 192, 192}, // silver
    {0, 0, 0},       // black
    {255, 255, 255}, // white
    {255, 255, 0},   // yellow
    {255, 0, 0},     // red
    {0, 0, 255},     // blue
}};

// The colours the window gives the user's and the CPU's text when it is created.
inline constexpr std::uint8_t startUserColor = blackIndex;
inline constexpr std::uint8_t startCpuColor = whiteIndex;

// The colour of `colorIndex` in the table, or nothing outside 1 to 6.
std::optional<Rgb> colorOfIndex(int colorIndex);

} // namespace quelta::engine
