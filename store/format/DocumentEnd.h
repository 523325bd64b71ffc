// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string_view>

namespace quelta::store {

// Takes each line of a document as it is read; the text is valid only during the call.
using LineSink = std::function<void(std::string_view line)>;

// What a reader saw at the end of a document: the signs of a file cut off. Both are read past,
// as far as the document goes; a checker may tell the user.
struct DocumentEnd {
    // An RTF document ended before its own group was closed by its last brace.
    bool unclosedDocument = false;
    // The last line was not ended: plain text without a line break after it, or an RTF document
    // that ended, unclosed, in the middle of a paragraph.
    bool unendedLine = false;

    bool operator==(const DocumentEnd&) const = default;
};

} // namespace quelta::store
