// SPDX-License-Identifier: MIT
#include "store/format/RtfParser.h"

#include "store/format/ByteRules.h"
#include "store/format/DocumentText.h"
#include "store/format/TextRun.h"

#include <algorithm>
#include <utility>

namespace quelta::store {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

RtfParser::RtfParser(bool keepControlCharacters, LineBuffer& line, const LineSink& sink)
    : text_(keepControlCharacters, line, sink), textRuns_(textRunsInUse()) {}

size_t RtfParser::feed(std::string_view piece, bool last) {
    if (finished_)
        return piece.size(); // nothing after the document's own group is read
    p_ = piece.data();
    stop_ = p_ + piece.size();
    last_ = last;
    run();
    if (finished_ || last)
        finishDocument();
    return finished_ ? piece.size() : static_cast<size_t>(p_ - piece.data());
}

void RtfParser::run() {
    while (p_ < stop_ && !finished_) {
        if (binaryLeft_ > 0) {
            skipBinary(binaryLeft_);
            continue;
        }
        const char* const tokenStart = p_;
        switch (classOf(*p_)) {
        case ByteClass::Text:
            groupStart_ = false;
            ignorableNext_ = false;
            takeText();
            break;
        case ByteClass::Skipped: // the line breaks after each paragraph mark, mostly
            while (++p_ < stop_ && classOf(*p_) == ByteClass::Skipped) {
            }
            break;
        case ByteClass::Open:
            ++p_;
            openGroup();
            break;
        case ByteClass::Close:
            ++p_;
            closeGroup();
            break;
        case ByteClass::Backslash: // an escape may begin document text; anything else not
            if (p_ + 1 == stop_ || p_[1] != '\'' || !takeTextDirectly()) {
                ++p_;
                takeControl();
            }
            break;
        }
        if (needMore_) { // the control word goes on past these bytes: read it again later
            needMore_ = false;
            p_ = tokenStart;
            return;
        }
    }
}

// Plain text bytes, one run at a time.
void RtfParser::takeText() {
    if (takeTextDirectly())
        return;
    if (!text_.inTextDestination()) { // text of a skipped destination: the whole run at once
        const char* runEnd = p_ + 1;
        while (runEnd < stop_ && classOf(*runEnd) == ByteClass::Text)
            ++runEnd;
        p_ = runEnd;
        return;
    }
    text_.codedByte(static_cast<unsigned char>(*p_++));
}

// Plain text and \'hh escapes of document text, the bulk of a document, in one pass that stops
// at anything else; false when it took nothing.
bool RtfParser::takeTextDirectly() {
    if (!text_.takesTextDirectly())
        return false;
    const char* const reached = readDocumentText(p_, stop_, text_.table(), textRuns_, text_.line());
    if (reached == p_)
        return false;
    p_ = reached;
    groupStart_ = false;
    ignorableNext_ = false;
    return true;
}

void RtfParser::openGroup() {
    ignorableNext_ = false;
    groupStart_ = true;
    text_.openGroup();
}

void RtfParser::closeGroup() {
    ignorableNext_ = false;
    groupStart_ = false;
    if (text_.closeGroup())
        finished_ = true;
}

// After a backslash. Changes nothing when the bytes given end before the control does.
void RtfParser::takeControl() {
    if (p_ == stop_) { // a backslash at the very end
        needMore_ = !last_;
        return;
    }
    const char c = *p_;
    if (isLetter(c)) {
        takeControlWord();
        return;
    }
    if (c == '\'' && stop_ - p_ < 3 && !last_) {
        needMore_ = true;
        return;
    }
    const bool atGroupStart = std::exchange(groupStart_, false);
    ++p_;
    if (c == '*') { // marks an optional destination only right after the group's brace
        ignorableNext_ = ignorableNext_ || atGroupStart;
        return;
    }
    ignorableNext_ = false;
    takeSymbol(c);
}

// A control symbol: a backslash and one character that is not a letter.
void RtfParser::takeSymbol(char c) {
    switch (c) {
    case '\'':
        takeHexEscape();
        break;
    case '\\':
    case '{':
    case '}':
        text_.character(c);
        break;
    case '~':
        text_.character('\xA0'); // no-break space
        break;
    case '_':
        text_.character('-'); // non-breaking hyphen
        break;
    case '\r':
    case '\n':
        text_.endLine(); // a backslash before a source line break is a paragraph mark
        break;
    default: // optional hyphen, index and formula symbols, unknown symbols: no text
        text_.skipFallbackCharacter();
        break;
    }
}

void RtfParser::takeHexEscape() {
    const int high = p_ < stop_ ? hexValue(*p_) : -1;
    if (high < 0)
        return; // truncated escape: dropped
    ++p_;
    const int low = p_ < stop_ ? hexValue(*p_) : -1;
    if (low < 0)
        return;
    ++p_;
    text_.codedByte(static_cast<unsigned char>(high * 16 + low));
}

void RtfParser::takeControlWord() {
    const char* wordStart = p_;
    while (p_ < stop_ && isLetter(*p_))
        ++p_;
    const std::string_view word(wordStart, static_cast<size_t>(p_ - wordStart));
    bool hasParam = false;
    int64_t param = 0;
    if (!readParameter(hasParam, param)) {
        needMore_ = true;
        return;
    }
    groupStart_ = false;
    if (std::exchange(ignorableNext_, false)) {
        // {\*\name ...}: a destination this reader may skip, known or not.
        text_.skipDestination();
        return;
    }
    if (word != lastWord_) { // documents repeat a few words: \par above all
        lastWord_.assign(word);
        lastAction_ = lookupControlWord(word);
    }
    if (lastAction_.kind == ControlWordKind::Binary) {
        text_.skipFallbackCharacter();
        skipBinary(hasParam ? param : 0);
        return;
    }
    text_.controlWord(lastAction_, hasParam, param);
}

// The number after a control word, and the space that ends it; false when the bytes given end
// before it does.
bool RtfParser::readParameter(bool& hasParam, int64_t& param) {
    if (p_ + 1 == stop_ && *p_ == '-' && !last_) // a minus sign whose digits may follow
        return false;
    bool negative = false;
    if (p_ < stop_ && *p_ == '-' && p_ + 1 < stop_ && isDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    while (p_ < stop_ && isDigit(*p_)) {
        hasParam = true;
        if (param < 1'000'000'000'000) // saturate: absurd numbers stay harmless
            param = param * 10 + (*p_ - '0');
        ++p_;
    }
    if (p_ == stop_ && !last_) // the word, its number or its delimiter may go on
        return false;
    if (negative)
        param = -param;
    if (p_ < stop_ && *p_ == ' ')
        ++p_;
    return true;
}

// Skips `count` raw bytes; those past the bytes given are skipped from the next ones.
void RtfParser::skipBinary(int64_t count) {
    const auto left = static_cast<uint64_t>(stop_ - p_);
    const auto wanted = static_cast<uint64_t>(std::max<int64_t>(count, 0));
    const uint64_t skipped = std::min(left, wanted);
    p_ += static_cast<size_t>(skipped);
    binaryLeft_ = static_cast<int64_t>(wanted - skipped);
}

void RtfParser::finishDocument() {
    if (std::exchange(documentDone_, true))
        return;
    end_ = text_.finish(finished_);
}

} // namespace quelta::store
