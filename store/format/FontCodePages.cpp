// SPDX-License-Identifier: MIT
#include "store/format/FontCodePages.h"

namespace quelta::store {

namespace {

// The code page of a document that declares none: the user's own.
constexpr int undeclaredCodePage = 1251;

// Accepts 1 to 99,999; zero, negative and larger parameters are ignored.
bool isCodePageNumber(int64_t n) {
    return n > 0 && n < 100'000;
}

} // namespace

// table_ points at the undeclared code page's table from the start, so table() is valid before any
// control word.
FontCodePages::FontCodePages(bool keepControlCharacters)
    : decoder_(keepControlCharacters), documentCodePage_(undeclaredCodePage),
      table_(&decoder_.table(undeclaredCodePage)) {}

void FontCodePages::select(int64_t font) {
    int codePage = documentCodePage_;
    // A negative font means the default font; a font with no code page of its own falls back to
    // the document's.
    if (const auto it = fontCodePages_.find(font >= 0 ? font : defaultFont_);
        it != fontCodePages_.end())
        codePage = it->second;
    // The decoder is asked for a table only when the code page actually changes.
    if (table_->codePage != codePage)
        table_ = &decoder_.table(codePage);
}

void FontCodePages::apply(const ControlWord& word, bool hasParam, int64_t param,
                          GroupState& group) {
    // Read before the switch, since \fonttbl may change the group's destination.
    const Destination destination = group.destination;
    switch (word.kind) {
    case ControlWordKind::FontTable:
        if (destination != Destination::Skip)
            group.destination = Destination::FontTable;
        return;
    case ControlWordKind::Font:
        // Inside the font table \fN names the font that the following \fcharset or \cpg describes;
        // in text it chooses the group's font.
        if (destination == Destination::FontTable)
            definedFont_ = param;
        else if (destination == Destination::Text)
            group.font = param;
        break;
    case ControlWordKind::DefaultFont:
        defaultFont_ = param;
        break;
    case ControlWordKind::Plain:
        group.font = -1;
        break;
    case ControlWordKind::FontCharset:
        if (destination == Destination::FontTable && hasParam) {
            // A charset that codePageOfCharset maps to 0 leaves the font without its own code
            // page. Returning here, as for \cpg, means the new entry takes effect only at the next
            // select.
            if (const int codePage = codePageOfCharset(param); codePage != 0)
                fontCodePages_[definedFont_] = codePage;
        }
        return;
    case ControlWordKind::FontCodePage:
        if (destination == Destination::FontTable && isCodePageNumber(param))
            fontCodePages_[definedFont_] = static_cast<int>(param);
        return;
    case ControlWordKind::DocumentCodePage:
        if (destination == Destination::Skip)
            return;
        // A numeric code page wins, and once given, the code pages carried by later words such as
        // \ansi no longer replace it.
        if (word.codePage == 0 && isCodePageNumber(param)) {
            documentCodePage_ = static_cast<int>(param);
            codePageGiven_ = true;
        } else if (word.codePage != 0 && !codePageGiven_) {
            documentCodePage_ = word.codePage;
        }
        break;
    default:
        return;
    }
    select(group.font);
}

void FontCodePages::takeByte(unsigned char byte, LineBuffer& line) {
    // A character cut off by a change of code page ends as "?" before the new byte is read.
    if (pendingSize_ > 0 && pendingCodePage_ != table_->codePage)
        endCharacter(line);
    const uint16_t entry = table_->entries[byte];
    if (pendingSize_ == 0 && entry != CodePageDecoder::leadByte) {
        if (entry != CodePageDecoder::dropped)
            line.push(static_cast<char>(entry));
        return;
    }
    takeSequenceByte(byte, entry, line);
}

// A byte of a character that takes several.
void FontCodePages::takeSequenceByte(unsigned char byte, uint16_t entry, LineBuffer& line) {
    pending_[pendingSize_++] = byte;
    pendingCodePage_ = table_->codePage;
    char c = '?';
    switch (decoder_.decodeSequence(pendingCodePage_, pending_.data(), pendingSize_, c)) {
    case CodePageDecoder::Sequence::Complete:
        pendingSize_ = 0;
        line.push(c);
        break;
    case CodePageDecoder::Sequence::Incomplete:
        break;
    case CodePageDecoder::Sequence::Invalid: {
        // The bytes before this one are a broken character; this one may start the next.
        const bool alone = pendingSize_ == 1;
        pendingSize_ = 0;
        line.push('?');
        if (alone)
            break;
        if (entry == CodePageDecoder::leadByte)
            pending_[pendingSize_++] = byte;
        else if (entry != CodePageDecoder::dropped)
            line.push(static_cast<char>(entry));
        break;
    }
    }
}

} // namespace quelta::store
