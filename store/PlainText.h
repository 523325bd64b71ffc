// SPDX-License-Identifier: MIT
#pragma once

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

} // namespace quelta::store
