// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/DocumentEnd.h"
#include "store/format/LineBuffer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// The pieces of `text` between line breaks: each CR LF pair, lone CR and lone LF ends a piece,
// so n breaks give n + 1 pieces ("" gives one empty piece).
std::vector<std::string> splitAtLineBreaks(std::string_view text);

// The lines of a plain-text file: as splitAtLineBreaks, except that the text after the last
// line break is a line only if it is not empty.
std::vector<std::string> splitPlainTextLines(std::string_view text);

// Reads plain text given in consecutive pieces into the lines splitPlainTextLines gives, handing
// each to the sink as soon as it ends.
class PlainLineReader {
public:
    // `line` is the room a line cut by a piece's end waits in.
    PlainLineReader(LineBuffer& line, const LineSink& sink);

    // Takes the whole of `piece`; with `last`, it ends the text.
    void feed(std::string_view piece, bool last);

    // How the text ended; meaningful once the last piece was read.
    DocumentEnd end() const { return end_; }

private:
    LineBuffer& line_;
    const LineSink& sink_;
    bool afterCarriageReturn_ = false; // an LF right after it ends no other line
    DocumentEnd end_;
};

} // namespace quelta::store
