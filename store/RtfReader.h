#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// True when `content` begins with the RTF header group ("{\rtf").
bool isRtfDocument(std::string_view content);

// The plain text of an RTF document, one line per paragraph, in Windows-1251.
//
// - \par and \sect end a paragraph; \line (a break inside a paragraph) ends a line too, since a
//   line can hold no line break. Text after the last paragraph mark is a line only if not empty.
// - \'hh escapes are Windows-1251 codes. \uN gives its Windows-1251 byte, or "?" when the code
//   page lacks the character (a surrogate pair gives one "?"); the \ucN fallback after it is
//   skipped. CR and LF in the source, and CR or LF given by escapes, are not text.
// - Font, colour and style tables, document information, pictures, fields' instructions,
//   headers, footers, list numbering text and every {\*\...} destination are dropped, and so is
//   all formatting. \bin N skips N raw bytes.
// - A damaged document is read as far as it goes: the text ends where the outermost group
//   closes or where the input ends; a truncated escape is dropped.
//
// Runs in time linear in the input without recursion; extra memory beyond the lines is
// bounded by the number of distinct nested group states.
std::vector<std::string> readRtfLines(std::string_view rtf);

} // namespace quelta::store
