// SPDX-License-Identifier: MIT
#include "PlainText.h"

namespace quelta::store {

// Each CR LF pair, lone CR or lone LF ends one piece, so text with n breaks always yields n + 1
// pieces.
std::vector<std::string> splitAtLineBreaks(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, brk - start));
        start = brk + 1;
        // A CR directly followed by LF counts as one break, so the LF is skipped too: "a\r\nb"
        // gives "a" and "b", while "a\n\rb" gives "a", "" and "b".
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

std::vector<std::string> splitPlainTextLines(std::string_view text) {
    std::vector<std::string> lines = splitAtLineBreaks(text);
    // splitAtLineBreaks always returns at least one piece, so back() always exists. "a\n" gives
    // "a" and "", and the empty last piece is dropped; "" gives no lines at all.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace quelta::store
