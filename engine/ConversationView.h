// SPDX-License-Identifier: MIT
#pragma once

#include "ReplyOrigin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// Who said a line of the conversation view.
enum class Speaker {
    Unknown, // a line added without saying whose it is
    User,    // the user's phrase of an exchange
    Quelta,  // a reply of an exchange, or an idle remark
};

// The conversation view RichEdit1 as plain data: its lines, each with the colour index that was
// current when it was added. Colour index 0 stands for the view's initial text colour. Beside
// what it shows, the view keeps who said each line and, for a line of Quelta's, where it came
// from, for this run only: it is written to no file.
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
    // The same for a phrase of the user, and for a line of Quelta's with where it came from.
    void appendPhrase(std::string_view text);
    void appendReply(std::string_view text, const ReplyOrigin& origin);

    int count() const { return static_cast<int>(lines_.size()); }
    // The text at `index`, or the empty text outside the view.
    const std::string& line(int index) const;
    int colorOf(int index) const;
    // Who said the line at `index`; Unknown outside the view.
    Speaker speakerOf(int index) const;
    // Where the line of Quelta's at `index` came from; nothing for any other line.
    const ReplyOrigin* originOf(int index) const;
    // The reply that line `index` is or that answered it: the line itself for a line of
    // Quelta's, the next line for a phrase answered there; nothing otherwise.
    std::optional<int> replyLineFor(int index) const;
    // The phrase that the reply at `index` answered: the line before it when that is the
    // user's; nothing for an idle remark or any other line.
    std::optional<int> phraseLineFor(int index) const;

    const std::vector<Line>& lines() const { return lines_; }
    void clear() {
        lines_.clear();
        sources_.clear();
    }

private:
    struct Source {
        Speaker speaker = Speaker::Unknown;
        std::optional<ReplyOrigin> origin;
    };

    void add(std::string_view text, Speaker speaker, const ReplyOrigin* origin);

    std::vector<Line> lines_;
    std::vector<Source> sources_; // one for each line
    int color_ = 0;
};

} // namespace quelta::engine
