// SPDX-License-Identifier: MIT
#include "ConversationView.h"

#include "Colors.h"
#include "store/LineList.h"

namespace quelta::engine {

using store::LineList;

namespace {
const std::string emptyText;
}

void ConversationView::setColor(int colorIndex) {
    if (colorOfIndex(colorIndex))
        color_ = colorIndex;
}

void ConversationView::append(std::string_view text) {
    // Split exactly as every other line list splits an appended text.
    LineList pieces;
    pieces.append(text);
    for (const auto& piece : pieces.lines())
        lines_.push_back(Line{piece, color_});
}

const std::string& ConversationView::line(int index) const {
    if (index < 0 || index >= count())
        return emptyText;
    return lines_[static_cast<std::size_t>(index)].text;
}

int ConversationView::colorOf(int index) const {
    if (index < 0 || index >= count())
        return 0;
    return lines_[static_cast<std::size_t>(index)].color;
}

} // namespace quelta::engine
