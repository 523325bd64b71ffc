// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/ControlWords.h"
#include "store/format/DocumentEnd.h"
#include "store/format/LineBuffer.h"
#include "store/format/RtfDocumentText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelta::store {

// Reads the bytes of an RTF document, given in consecutive pieces, into its groups, control
// words, symbols, escapes and text, which RtfDocumentText makes into lines. Runs in time linear in
// the input without recursion.
class RtfParser {
public:
    // `line` is the room each line is built in; `sink` takes each line as it ends.
    RtfParser(bool keepControlCharacters, LineBuffer& line, const LineSink& sink);

    // Reads `piece`, which follows the bytes given before; returns how many of its bytes were
    // read. The rest begins with a control word or escape that may go on in the bytes after
    // them, and must be given again with those. With `last`, the piece ends the input and is
    // read whole.
    size_t feed(std::string_view piece, bool last);

    // How the document ended; meaningful once the last piece was read.
    DocumentEnd end() const { return end_; }

private:
    void run();
    void takeText();
    bool takeTextDirectly();
    void openGroup();
    void closeGroup();
    void takeControl();
    void takeSymbol(char c);
    void takeHexEscape();
    void takeControlWord();
    bool readParameter(bool& hasParam, int64_t& param);
    void skipBinary(int64_t count);
    void finishDocument();

    RtfDocumentText text_;
    const char* p_ = nullptr;
    const char* stop_ = nullptr;
    bool last_ = false;      // the bytes given end the input
    bool needMore_ = false;  // the control being read goes on past the bytes given
    int64_t binaryLeft_ = 0; // raw bytes of \bin still to skip
    bool finished_ = false;  // the document's own group is closed
    bool documentDone_ = false;
    DocumentEnd end_;
    bool groupStart_ = false;    // right after a group's opening brace
    bool ignorableNext_ = false; // after {\*: the next control word starts a skipped destination
    std::string lastWord_;       // the control word last looked up, and what it does
    ControlWord lastAction_ = lookupControlWord({});
    const bool textRuns_;
};

} // namespace quelta::store
