// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/ControlWords.h"
#include "store/format/DocumentEnd.h"
#include "store/format/FontCodePages.h"
#include "store/format/LineBuffer.h"
#include "store/format/RtfGroups.h"

#include <cstdint>

namespace quelta::store {

// What the pieces of an RTF document make of its lines, as RtfParser hands them on: the groups
// and their states, which destinations hold document text, the fallback characters after \uN,
// the code pages, and the line being built, handed to the sink as each ends.
class RtfDocumentText {
public:
    // With `keepControlCharacters` (a document written here), control characters other than CR
    // and LF stay in the lines.
    RtfDocumentText(bool keepControlCharacters, LineBuffer& line, const LineSink& sink);

    // Whether text here is the document's: not in a destination it skips.
    bool inTextDestination() const { return state_.destination == Destination::Text; }
    // Whether plain text and escapes go straight into the line: document text, no fallback
    // character to skip, no character waiting for its last bytes.
    bool takesTextDirectly() const {
        return inTextDestination() && fallbackLeft_ == 0 && !fonts_.characterPending();
    }
    const CodePageDecoder::Table& table() const { return fonts_.table(); }
    LineBuffer& line() { return line_; }

    void openGroup();
    // Returns true when this brace closes the document's own group (or is a stray one outside
    // every group): nothing after it is read.
    bool closeGroup();
    // A destination whose text is not document text starts: {\*\...} or one the format defines.
    void skipDestination();

    // A byte of text in the current code page, plain or given by \'hh.
    void codedByte(unsigned char byte);
    // A Windows-1251 character a control word or symbol stands for.
    void character(char c);
    // A paragraph or line mark, or a backslash before a source line break.
    void endLine();
    // A control word that only changes formatting still counts as a fallback character.
    void skipFallbackCharacter() {
        if (fallbackLeft_ > 0)
            --fallbackLeft_;
    }
    // Any control word but \binN, which the parser skips itself.
    void controlWord(const ControlWord& word, bool hasParam, int64_t param);

    // The input ended, after the document's own group was closed when `closed`: hands on the
    // last line if it holds text, and tells whether it was cut.
    DocumentEnd finish(bool closed);

private:
    // The one check before text: document text, and not a fallback character, which it uses up.
    bool isDocumentText() {
        if (state_.destination != Destination::Text)
            return false;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return false;
        }
        return true;
    }
    void breakLine();
    void unicode(int64_t param);

    const bool keepControlCharacters_;
    LineBuffer& line_;
    const LineSink& sink_;
    FontCodePages fonts_;
    GroupState state_;
    GroupStack stack_;
    uint64_t depth_ = 0;
    int64_t fallbackLeft_ = 0;
    bool afterHighSurrogate_ = false;
};

} // namespace quelta::store
