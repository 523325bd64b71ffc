// SPDX-License-Identifier: MIT
#include "store/format/RtfDocumentText.h"

#include "store/format/ByteRules.h"
#include "store/format/Cp1251.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quelta::store {

RtfDocumentText::RtfDocumentText(bool keepControlCharacters, LineBuffer& line, const LineSink& sink)
    : keepControlCharacters_(keepControlCharacters), line_(line), sink_(sink),
      fonts_(keepControlCharacters) {
    line_.clear();
}

void RtfDocumentText::openGroup() {
    fallbackLeft_ = 0;
    stack_.push(state_);
    ++depth_;
}

bool RtfDocumentText::closeGroup() {
    fallbackLeft_ = 0;
    if (stack_.empty()) // a stray brace outside every group
        return true;
    state_ = stack_.pop();
    fonts_.select(state_.font);
    return --depth_ == 0;
}

void RtfDocumentText::skipDestination() {
    fallbackLeft_ = 0;
    state_.destination = Destination::Skip;
}

void RtfDocumentText::codedByte(unsigned char byte) {
    if (isDocumentText())
        fonts_.takeByte(byte, line_);
}

void RtfDocumentText::character(char c) {
    if (!isDocumentText())
        return;
    fonts_.endCharacter(line_);
    if (c == '\r' || c == '\n') // a line never holds a line break
        return;
    if (keepControlCharacters_ || !isControlCharacter(static_cast<unsigned char>(c)))
        line_.push(c);
}

void RtfDocumentText::endLine() {
    if (!isDocumentText())
        return;
    fonts_.endCharacter(line_);
    sink_(line_.view());
    line_.clear();
}

// A row, section, page or column end right after a paragraph or cell adds no line.
void RtfDocumentText::breakLine() {
    if (fallbackLeft_ == 0 && line_.empty() && !fonts_.characterPending())
        return;
    endLine();
}

void RtfDocumentText::controlWord(const ControlWord& word, bool hasParam, int64_t param) {
    switch (word.kind) {
    case ControlWordKind::Destination:
        skipDestination();
        break;
    case ControlWordKind::ParagraphEnd:
    case ControlWordKind::CellEnd:
        endLine();
        break;
    case ControlWordKind::BreakEnd:
        breakLine();
        break;
    case ControlWordKind::Character:
        character(word.character);
        break;
    case ControlWordKind::UnicodeSkip:
        if (fallbackLeft_ > 0)
            --fallbackLeft_;
        else if (hasParam)
            state_.unicodeSkip = std::max<int64_t>(param, 0);
        break;
    case ControlWordKind::Unicode:
        unicode(param);
        break;
    case ControlWordKind::Ignore:
    case ControlWordKind::Binary:
        skipFallbackCharacter();
        break;
    default:
        skipFallbackCharacter();
        fonts_.apply(word, hasParam, param, state_);
        break;
    }
}

void RtfDocumentText::unicode(int64_t param) {
    if (fallbackLeft_ > 0) { // a \u inside another's fallback counts as one character
        --fallbackLeft_;
        return;
    }
    // RTF writes code points above 32767 as negative 16-bit numbers.
    const int64_t value = param < 0 ? param + 65536 : param;
    const bool lowSurrogate = value >= 0xDC00 && value <= 0xDFFF;
    const bool afterHigh = std::exchange(afterHighSurrogate_, value >= 0xD800 && value < 0xDC00);
    if (!(lowSurrogate && afterHigh)) { // the pair's second half adds nothing
        std::optional<unsigned char> byte;
        if (value >= 0 && value <= 0x10FFFF)
            byte = unicodeToCp1251(static_cast<char32_t>(value));
        character(byte ? static_cast<char>(*byte) : '?');
    }
    fallbackLeft_ = state_.unicodeSkip;
}

DocumentEnd RtfDocumentText::finish(bool closed) {
    const bool lineOpen = !line_.empty() || fonts_.characterPending();
    if (inTextDestination())
        fonts_.endCharacter(line_);
    if (!line_.empty()) // the line the input ends in is a line only if not empty
        sink_(line_.view());
    line_.clear();
    return {!closed, !closed && lineOpen};
}

} // namespace quelta::store
