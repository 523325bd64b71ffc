// SPDX-License-Identifier: MIT
#include "store/format/PlainText.h"

#include <cstring>

namespace quelta::store {

// Each search starts just past the previous break, and the text after the last break is always
// pushed, so the result is never empty. For example, "a\r\n" pushes "a" and then the empty tail,
// giving two pieces.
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
        // This treats CR LF as one break; without it, "\r\n" would give an extra empty piece.
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

std::vector<std::string> splitPlainTextLines(std::string_view text) {
    std::vector<std::string> lines = splitAtLineBreaks(text);
    // For example, "a\n" splits into "a" and "", and the empty tail is dropped.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

PlainLineReader::PlainLineReader(LineBuffer& line, const LineSink& sink)
    : line_(line), sink_(sink) {
    line_.clear();
}

void PlainLineReader::feed(std::string_view piece, bool last) {
    const char* p = piece.data();
    const char* const end = p + piece.size();
    // A CR that ended the previous piece may have its LF here, and skipping that LF keeps CR LF
    // one break across the cut.
    if (afterCarriageReturn_ && p < end && *p == '\n')
        ++p;
    afterCarriageReturn_ = false;
    while (p < end) {
        const char* brk = p;
        while (brk < end && *brk != '\r' && *brk != '\n')
            ++brk;
        if (brk == end) { // the line goes on in the next piece
            line_.append(std::string_view(p, static_cast<size_t>(end - p)));
            break;
        }
        const std::string_view rest(p, static_cast<size_t>(brk - p));
        // When no text waits from the last piece, the line goes to the sink straight from the
        // piece, without passing through line_.
        if (line_.empty()) {
            sink_(rest);
        } else {
            line_.append(rest);
            sink_(line_.view());
            line_.clear();
        }
        p = brk + 1;
        if (*brk == '\r') {
            // The CR is the piece's last byte, so whether an LF pairs with it is decided on the
            // next feed.
            if (p == end)
                afterCarriageReturn_ = true;
            else if (*p == '\n')
                ++p;
        }
    }
    if (!last)
        return;
    end_.unendedLine = !line_.empty();
    if (!line_.empty()) // the text after the last line break is a line only if not empty
        sink_(line_.view());
    line_.clear();
}

} // namespace quelta::store
