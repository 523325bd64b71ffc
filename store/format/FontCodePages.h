// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/CodePages.h"
#include "store/format/ControlWords.h"
#include "store/format/LineBuffer.h"
#include "store/format/RtfGroups.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace quelta::store {

// The code pages of an RTF document: the document's own, each font's from the font table, and
// the one in effect, by which bytes of text become Windows-1251. It also holds the first bytes of
// a character of a double-byte code page while the rest is still to come.
class FontCodePages {
public:
    // With `keepControlCharacters`, Windows-1251's control characters other than CR and LF are
    // text; otherwise every control character but tab is dropped.
    explicit FontCodePages(bool keepControlCharacters);

    // The table of the code page in effect.
    const CodePageDecoder::Table& table() const { return *table_; }

    // Makes the code page of `font` (-1: the default font) the one in effect: that font's, else
    // the document's.
    void select(int64_t font);

    // Applies a control word that defines fonts (in the font table), chooses one, or sets the
    // document's code page, in a group whose state is `group`; \fonttbl, \fN and \plain change
    // the group's destination or font.
    void apply(const ControlWord& word, bool hasParam, int64_t param, GroupState& group);

    // Appends to `line` what the byte of text `byte` completes in the code page in effect.
    void takeByte(unsigned char byte, LineBuffer& line);

    // Ends a character cut off by what follows it: it is one the code page lacks, "?".
    void endCharacter(LineBuffer& line) {
        if (pendingSize_ > 0) {
            pendingSize_ = 0;
            line.push('?');
        }
    }

    // Whether the first bytes of a character wait for the rest.
    bool characterPending() const { return pendingSize_ > 0; }

private:
    void takeSequenceByte(unsigned char byte, uint16_t entry, LineBuffer& line);

    CodePageDecoder decoder_;
    int documentCodePage_;
    bool codePageGiven_ = false; // by \ansicpg, which \ansi, \mac, \pc and \pca do not override
    int64_t defaultFont_ = -1;
    int64_t definedFont_ = -1; // the font the font table is describing
    std::map<int64_t, int> fontCodePages_;
    const CodePageDecoder::Table* table_ = nullptr;
    std::array<unsigned char, CodePageDecoder::maxSequence> pending_{}; // a character's first bytes
    size_t pendingSize_ = 0;
    int pendingCodePage_ = 0;
};

} // namespace quelta::store
