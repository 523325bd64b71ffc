// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// How every RTF document begins.
constexpr std::string_view rtfHeaderGroup = "{\\rtf";

// True when `content` begins with the RTF header group.
bool isRtfDocument(std::string_view content);

// The plain text of an RTF document, one line per paragraph, in Windows-1251.
//
// - \par ends a paragraph; \line (a break inside a paragraph) ends a line too, since a line can
//   hold no line break. Each table cell (\cell, \nestcell) ends a line. The end of a section,
//   page, column (\sect, \page, \column) or table row (\row, \nestrow) ends a line when the line
//   holds text, and adds none right after a paragraph or cell. Text after the last paragraph
//   mark is a line only if not empty.
// - \'hh escapes and plain bytes are in the current font's code page (its \cpgN, else its
//   \fcharsetN; \plain and text outside any \fN take the \deffN font), else in the document's
//   (\ansicpgN, \mac, \pc, \pca; Windows-1251 when it declares none or only \ansi). They are
//   decoded through the system's converter into Windows-1251, "?" for a character it lacks; the
//   lead and trail bytes of a double-byte code page are one character, and a lead byte cut off is
//   "?". A code page the system cannot convert, or named after 32 others, is taken as
//   Windows-1251.
// - \uN gives its Windows-1251 byte, or "?" when the code page lacks the character (a surrogate
//   pair gives one "?"); the \ucN fallback bytes after it are skipped.
// - No control character but tab reaches a line, except in a document that begins with the
//   header the writer writes (rtfDocumentHeader), whose lines keep them; CR and LF never do.
// - The destinations the format defines that hold no paragraph text (font, colour, style, list
//   and revision tables, document information, headers, footers, footnotes, pictures, objects,
//   shapes, fields' instructions and the rest) are dropped with or without \*, as is every
//   {\*\...} destination; \* elsewhere than right after a group's brace means nothing. A field's
//   result is text. All formatting is dropped. \bin N skips N raw bytes.
// - A damaged document is read as far as it goes: the text ends where the outermost group
//   closes or where the input ends; a truncated escape is dropped.
//
// Runs in time linear in the input without recursion; extra memory beyond the lines is
// bounded by the number of distinct nested group states, fonts and code pages.
std::vector<std::string> readRtfLines(std::string_view rtf);

// Takes each line of a document as it is read; the text is valid only during the call.
using RtfLineSink = std::function<void(std::string_view line)>;

// Reads an RTF document as readRtfLines does, from consecutive pieces of it, handing each line
// to a sink as soon as it ends: however the document is cut into pieces, the sink gets exactly
// the lines readRtfLines gives, and the memory used does not grow with the document.
class RtfLineReader {
public:
    explicit RtfLineReader(RtfLineSink sink);
    ~RtfLineReader();
    RtfLineReader(const RtfLineReader&) = delete;
    RtfLineReader& operator=(const RtfLineReader&) = delete;

    // Reads `piece`, which follows the bytes read before, and returns how many of its bytes were
    // taken. Bytes not taken begin with a control word or escape that may go on past the piece:
    // give them again at the start of the next piece. With `last`, the piece ends the document
    // and is taken whole; after that nothing more is read.
    size_t feed(std::string_view piece, bool last);

private:
    struct Parser;
    RtfLineSink sink_;
    std::unique_ptr<Parser> parser_;
};

} // namespace quelta::store
