// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

namespace quelta::edge {

// The colour that a colour index names; any index outside the table (0 before a colour was
// ever chosen) gives the view's initial text colour, the window-text black.
QColor viewColor(int colorIndex);

} // namespace quelta::edge
