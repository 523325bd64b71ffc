// SPDX-License-Identifier: MIT
#include "ViewColors.h"

#include "engine/Colors.h"

namespace quelta::edge {

using quelta::engine::colorOfIndex;

// Looks the index up with colorOfIndex and turns the red, green and blue it gives into a QColor.
QColor viewColor(int colorIndex) {
    const auto rgb = colorOfIndex(colorIndex);
    // An empty result means the index is outside the table, so the view falls back to black.
    if (!rgb)
        return QColor(Qt::black);
    return QColor(rgb->red, rgb->green, rgb->blue);
}

} // namespace quelta::edge
