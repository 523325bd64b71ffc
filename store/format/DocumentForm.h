// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace quelta::store {

// How every RTF document begins.
inline constexpr std::string_view rtfHeaderGroup = "{\\rtf";

// How every document written here begins. The reader keeps the control characters of a document
// that begins so, since they are the lines' own; other documents' control characters are not text.
inline constexpr std::string_view rtfDocumentHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// The three forms a phrase file's content takes.
enum class DocumentForm {
    PlainText, // Windows-1251 text, a line per line
    Rtf,       // an RTF document of another program
    OwnRtf,    // an RTF document as written here (it begins with rtfDocumentHeader)
};

// True when `content` begins with the RTF header group.
inline bool isRtfDocument(std::string_view content) {
    return content.starts_with(rtfHeaderGroup);
}

// The form of a document that begins with `start`, or nothing while the bytes after `start` may
// still make it another: unless `start` is the whole document (`last`), a start shorter than
// the header written here and the same as its beginning decides nothing yet.
inline std::optional<DocumentForm> documentFormOf(std::string_view start, bool last) {
    if (!last && start.size() < rtfDocumentHeader.size() && rtfDocumentHeader.starts_with(start))
        return std::nullopt;
    if (start.starts_with(rtfDocumentHeader))
        return DocumentForm::OwnRtf;
    return isRtfDocument(start) ? DocumentForm::Rtf : DocumentForm::PlainText;
}

} // namespace quelta::store
