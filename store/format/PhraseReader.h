// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/DocumentEnd.h"
#include "store/format/DocumentForm.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// The lines of a phrase file's content: RTF when it starts with the RTF header group, plain
// Windows-1251 text otherwise. Never fails; linear in the size of the content.
//
// Plain text: each CR LF pair, lone CR and lone LF ends a line; the text after the last line
// break is a line only if it is not empty.
//
// RTF: the plain text of the document, one line per paragraph, in Windows-1251.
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
// Extra memory beyond the lines is bounded by the number of distinct nested group states, fonts
// and code pages; there is no recursion.
std::vector<std::string> readPhraseLines(std::string_view content);

// Reads a phrase file's content as readPhraseLines does, from consecutive pieces of it, handing
// each line to a sink as soon as it ends: however the content is cut into pieces, the sink gets
// exactly the lines readPhraseLines gives, and the memory used does not grow with the content.
// Whether it is RTF is decided once, from its first bytes.
class PhraseLineReader {
public:
    explicit PhraseLineReader(LineSink sink);
    ~PhraseLineReader();
    PhraseLineReader(const PhraseLineReader&) = delete;
    PhraseLineReader& operator=(const PhraseLineReader&) = delete;

    // Reads `piece`, which follows the bytes read before, and returns how many of its bytes were
    // taken. Bytes not taken begin with a control word or escape that may go on past the piece,
    // or with a start too short to tell the content's form: give them again at the start of the
    // next piece. With `last`, the piece ends the content and is taken whole; after that nothing
    // more is read.
    size_t feed(std::string_view piece, bool last);

    // How the content ended; meaningful once the last piece was read.
    DocumentEnd end() const;

private:
    struct Reader;
    LineSink sink_;
    std::unique_ptr<Reader> reader_; // made once the form is known
};

} // namespace quelta::store
