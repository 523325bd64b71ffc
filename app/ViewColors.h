#pragma once

#include <QColor>

namespace quelta::edge {

// The colour that a colour index names; any index outside the table (0 before a colour was
// ever chosen) gives the view's initial text colour, the window-text black.
QColor viewColor(int colorIndex);

// The backgrounds and text colours that the window names directly.
inline constexpr int silverIndex = 1;
inline constexpr int blackIndex = 2;
inline constexpr int whiteIndex = 3;

} // namespace quelta::edge
