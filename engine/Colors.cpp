// SPDX-License-Identifier: MIT
#include "Colors.h"

namespace quelta::engine {

std::optional<Rgb> colorOfIndex(int colorIndex) {
    // Index 6 passes because the bound is the table size, not size minus one; 0 and 7 fail.
    if (colorIndex < silverIndex || colorIndex > static_cast<int>(colorIndexTable.size()))
        return std::nullopt;
    return colorIndexTable[static_cast<std::size_t>(colorIndex - 1)];
}

} // namespace quelta::engine
