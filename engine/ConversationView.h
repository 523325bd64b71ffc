// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// The conversation view RichEdit1 as plain data: its lines, each with the colour index that was
// current when it was added. Colour index 0 stands for the view's initial text colour.
class ConversationView {
public:
    struct Line {
        std::string text;
        int color = 0;
        bool operator==(const Line&) const = default;
    };

    // The colour step: sets the colour for the next appended text from a colour index; an
    // index outside 1 to 6 changes nothing.
    void setColor(int colorIndex);
    int currentColor() const { return color_; }

    // Adds `text` as new last line(s) in the current colour (split as LineList::append does).
    void append(std::string_view text);
    int count() const { return static_cast<int>(lines_.size()); }
    // The text at `index`, or the empty text outside the view.
    const std::string& line(int index) const;
    int colorOf(int index) const;
    const std::vector<Line>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int color_ = 0;
};

} // namespace quelta::engine
