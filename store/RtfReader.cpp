// SPDX-License-Identifier: MIT
#include "RtfReader.h"

#include "Cp1251.h"
#include "RtfBuffer.h"
#include "RtfCodePages.h"
#include "RtfControlWords.h"
#include "RtfWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace quelta::store {

namespace {

enum class Destination : uint8_t {
    Text,      // document text
    FontTable, // the font table: no text, but the fonts' character sets
    Skip,      // a destination whose text is not document text
};

// What a group inherits from the group around it.
struct GroupState {
    int64_t unicodeSkip = 1; // \ucN: fallback bytes after each \uN
    int64_t font = -1;       // \fN in effect; -1 for the default font
    Destination destination = Destination::Text;

    bool operator==(const GroupState&) const = default;
};

// The enclosing groups' states, run-length encoded so that deep nesting of identical groups
// costs one entry.
class GroupStack {
public:
    void push(const GroupState& state) {
        if (!runs_.empty() && runs_.back().first == state)
            ++runs_.back().second;
        else
            runs_.emplace_back(state, 1);
    }
    // Precondition: not empty.
    GroupState pop() {
        const GroupState state = runs_.back().first;
        if (--runs_.back().second == 0)
            runs_.pop_back();
        return state;
    }
    bool empty() const { return runs_.empty(); }

private:
    std::vector<std::pair<GroupState, uint64_t>> runs_;
};

enum class ByteClass : uint8_t { Text, Skipped, Open, Close, Backslash };

// CR and LF in the source are not text, and no other control character but tab reaches a line.
constexpr std::array<ByteClass, 256> makeByteClasses() {
    std::array<ByteClass, 256> classes{};
    for (unsigned b = 0; b < 0x20; ++b)
        if (b != '\t')
            classes[b] = ByteClass::Skipped;
    classes['{'] = ByteClass::Open;
    classes['}'] = ByteClass::Close;
    classes['\\'] = ByteClass::Backslash;
    return classes;
}
constexpr std::array<ByteClass, 256> byteClasses = makeByteClasses();

ByteClass classOf(char c) {
    return byteClasses[static_cast<unsigned char>(c)];
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isControlCharacter(char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\t';
}

constexpr std::array<int8_t, 256> makeHexValues() {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values['a' + i] = static_cast<int8_t>(10 + i);
        values['A' + i] = static_cast<int8_t>(10 + i);
    }
    return values;
}
constexpr std::array<int8_t, 256> hexValues = makeHexValues();

int hexValue(char c) {
    return hexValues[static_cast<unsigned char>(c)];
}

// The code page of a document that declares none: the user's own.
constexpr int undeclaredCodePage = 1251;

class RtfParser {
public:
    RtfParser(std::string_view rtf, RtfBuffer& line, size_t expectedLines)
        : p_(rtf.data()), end_(rtf.data() + rtf.size()),
          keepControlCharacters_(rtf.starts_with(rtfDocumentHeader)),
          decoder_(keepControlCharacters_), line_(line) {
        line_.clear();
        lines_.reserve(expectedLines);
    }

    std::vector<std::string> run() {
        while (p_ < end_ && !finished_) {
            switch (classOf(*p_)) {
            case ByteClass::Text:
                groupStart_ = false;
                ignorableNext_ = false;
                takeText();
                break;
            case ByteClass::Skipped:
                ++p_;
                break;
            case ByteClass::Open:
                ++p_;
                openGroup();
                break;
            case ByteClass::Close:
                ++p_;
                closeGroup();
                break;
            case ByteClass::Backslash:
                if (!takeDocumentTextFast()) {
                    ++p_;
                    takeControl();
                }
                break;
            }
        }
        if (state_.destination == Destination::Text)
            flushPending();
        if (!line_.empty())
            lines_.emplace_back(line_.view());
        return std::move(lines_);
    }

private:
    void openGroup() {
        fallbackLeft_ = 0;
        ignorableNext_ = false;
        groupStart_ = true;
        stack_.push(state_);
        ++depth_;
    }

    void closeGroup() {
        fallbackLeft_ = 0;
        ignorableNext_ = false;
        groupStart_ = false;
        if (stack_.empty()) { // a stray brace outside every group
            finished_ = true;
            return;
        }
        state_ = stack_.pop();
        updateCodePage();
        if (--depth_ == 0) // the document's own group is closed: anything after it is not read
            finished_ = true;
    }

    // The code page of the current font, else the document's.
    void updateCodePage() {
        int codePage = documentCodePage_;
        const int64_t font = state_.font >= 0 ? state_.font : defaultFont_;
        if (const auto it = fontCodePages_.find(font); it != fontCodePages_.end())
            codePage = it->second;
        if (table_->codePage != codePage)
            table_ = &decoder_.table(codePage);
    }

    // Plain text bytes, one run at a time.
    void takeText() {
        if (takeDocumentTextFast())
            return;
        if (fallbackLeft_ > 0 || state_.destination == Destination::Text) {
            takeCodedByte(static_cast<unsigned char>(*p_++));
            return;
        }
        const char* runEnd = p_ + 1; // text of a skipped destination: the whole run at once
        while (runEnd < end_ && classOf(*runEnd) == ByteClass::Text)
            ++runEnd;
        p_ = runEnd;
    }

    // Plain text and \'hh escapes of document text, the bulk of a document, in one pass that
    // stops at anything else; false when it took nothing.
    bool takeDocumentTextFast() {
        if (state_.destination != Destination::Text || fallbackLeft_ > 0 || pendingSize_ > 0)
            return false;
        const char* const start = p_;
        const CodePageDecoder::Table& table = *table_;
        constexpr size_t chunk = 1 << 16;
        for (bool more = true; more && p_ < end_;) {
            // Every input byte gives at most one byte of text.
            const char* const stop = p_ + std::min(static_cast<size_t>(end_ - p_), chunk);
            char* out = line_.reserve(static_cast<size_t>(stop - p_));
            const char* p = p_;
            while (p < stop) {
                if (classOf(*p) == ByteClass::Text) {
                    if (table.identity) {
                        const char* runEnd = p + 1;
                        while (runEnd < stop && classOf(*runEnd) == ByteClass::Text)
                            ++runEnd;
                        std::memcpy(out, p, static_cast<size_t>(runEnd - p));
                        out += runEnd - p;
                        p = runEnd;
                        continue;
                    }
                    const uint16_t entry = table.entries[static_cast<unsigned char>(*p)];
                    if (entry > 0xFF)
                        break;
                    *out++ = static_cast<char>(entry);
                    ++p;
                    continue;
                }
                if (*p != '\\' || stop - p < 4 || p[1] != '\'')
                    break;
                const int high = hexValue(p[2]);
                const int low = hexValue(p[3]);
                if (high < 0 || low < 0)
                    break;
                const uint16_t entry = table.entries[static_cast<size_t>(high * 16 + low)];
                if (entry > 0xFF)
                    break;
                *out++ = static_cast<char>(entry);
                p += 4;
            }
            line_.commit(out);
            more = p == stop;
            p_ = p;
        }
        if (p_ == start)
            return false;
        groupStart_ = false;
        ignorableNext_ = false;
        return true;
    }

    // A byte of text in the current code page, plain or given by \'hh.
    void takeCodedByte(unsigned char byte) {
        if (state_.destination != Destination::Text)
            return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        if (pendingSize_ > 0 && pendingCodePage_ != table_->codePage)
            flushPending();
        const uint16_t entry = table_->entries[byte];
        if (pendingSize_ == 0 && entry != CodePageDecoder::leadByte) {
            if (entry != CodePageDecoder::dropped)
                line_.push(static_cast<char>(entry));
            return;
        }
        pending_[pendingSize_++] = byte;
        pendingCodePage_ = table_->codePage;
        char c = '?';
        switch (decoder_.decodeSequence(pendingCodePage_, pending_.data(), pendingSize_, c)) {
        case CodePageDecoder::Sequence::Complete:
            pendingSize_ = 0;
            line_.push(c);
            break;
        case CodePageDecoder::Sequence::Incomplete:
            break;
        case CodePageDecoder::Sequence::Invalid: {
            // The bytes before this one are a broken character; this one may start the next.
            const bool alone = pendingSize_ == 1;
            pendingSize_ = 0;
            line_.push('?');
            if (alone)
                break;
            if (entry == CodePageDecoder::leadByte)
                pending_[pendingSize_++] = byte;
            else if (entry != CodePageDecoder::dropped)
                line_.push(static_cast<char>(entry));
            break;
        }
        }
    }

    // A character cut off by what follows it is one the code page lacks.
    void flushPending() {
        if (pendingSize_ == 0)
            return;
        pendingSize_ = 0;
        line_.push('?');
    }

    void emit(char c) {
        if (state_.destination != Destination::Text)
            return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        flushPending();
        if (c == '\r' || c == '\n') // a line never holds a line break
            return;
        if (keepControlCharacters_ || !isControlCharacter(c))
            line_.push(c);
    }

    void endLine() {
        if (state_.destination != Destination::Text)
            return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        flushPending();
        lines_.emplace_back(line_.view());
        line_.clear();
    }

    // A control word that only changes formatting still counts as a fallback character.
    void skipFallbackCharacter() {
        if (fallbackLeft_ > 0)
            --fallbackLeft_;
    }

    // After a backslash.
    void takeControl() {
        if (p_ == end_) // a backslash at the very end
            return;
        const bool atGroupStart = std::exchange(groupStart_, false);
        const char c = *p_;
        if (isLetter(c)) {
            takeControlWord();
            return;
        }
        ++p_;
        if (c == '*') { // marks an optional destination only right after the group's brace
            ignorableNext_ = ignorableNext_ || atGroupStart;
            return;
        }
        ignorableNext_ = false;
        switch (c) {
        case '\'':
            takeHexEscape();
            break;
        case '\\':
        case '{':
        case '}':
            emit(c);
            break;
        case '~':
            emit('\xA0'); // no-break space
            break;
        case '_':
            emit('-'); // non-breaking hyphen
            break;
        case '\r':
        case '\n':
            endLine(); // a backslash before a source line break is a paragraph mark
            break;
        default: // optional hyphen, index and formula symbols, unknown symbols: no text
            skipFallbackCharacter();
            break;
        }
    }

    void takeHexEscape() {
        const int high = p_ < end_ ? hexValue(*p_) : -1;
        if (high < 0)
            return; // truncated escape: dropped
        ++p_;
        const int low = p_ < end_ ? hexValue(*p_) : -1;
        if (low < 0)
            return;
        ++p_;
        takeCodedByte(static_cast<unsigned char>(high * 16 + low));
    }

    void takeControlWord() {
        const char* wordStart = p_;
        while (p_ < end_ && isLetter(*p_))
            ++p_;
        const std::string_view word(wordStart, static_cast<size_t>(p_ - wordStart));

        bool hasParam = false;
        int64_t param = 0;
        bool negative = false;
        if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && isDigit(p_[1])) {
            negative = true;
            ++p_;
        }
        while (p_ < end_ && isDigit(*p_)) {
            hasParam = true;
            if (param < 1'000'000'000'000) // saturate: absurd numbers stay harmless
                param = param * 10 + (*p_ - '0');
            ++p_;
        }
        if (negative)
            param = -param;
        if (p_ < end_ && *p_ == ' ')
            ++p_;

        if (std::exchange(ignorableNext_, false)) {
            // {\*\name ...}: a destination this reader may skip, known or not.
            fallbackLeft_ = 0;
            state_.destination = Destination::Skip;
            return;
        }
        applyControlWord(lookupControlWord(word), hasParam, param);
    }

    void applyControlWord(const ControlWord& action, bool hasParam, int64_t param) {
        switch (action.kind) {
        case ControlWordKind::Ignore:
            skipFallbackCharacter();
            break;
        case ControlWordKind::Destination:
            fallbackLeft_ = 0;
            state_.destination = Destination::Skip;
            break;
        case ControlWordKind::ParagraphEnd:
        case ControlWordKind::CellEnd:
            endLine();
            break;
        case ControlWordKind::BreakEnd: // a break right after a paragraph or cell adds no line
            if (fallbackLeft_ == 0 && line_.empty() && pendingSize_ == 0)
                break;
            endLine();
            break;
        case ControlWordKind::Character:
            emit(action.character);
            break;
        case ControlWordKind::UnicodeSkip:
            if (fallbackLeft_ > 0)
                --fallbackLeft_;
            else if (hasParam)
                state_.unicodeSkip = std::max<int64_t>(param, 0);
            break;
        case ControlWordKind::Unicode:
            takeUnicode(param);
            break;
        case ControlWordKind::Binary:
            skipFallbackCharacter();
            skipBinary(hasParam ? param : 0);
            break;
        default:
            skipFallbackCharacter();
            applyFontWord(action, hasParam, param);
            break;
        }
    }

    // The words that choose the code page of \'hh escapes.
    void applyFontWord(const ControlWord& action, bool hasParam, int64_t param) {
        const Destination destination = state_.destination;
        switch (action.kind) {
        case ControlWordKind::FontTable:
            if (destination != Destination::Skip)
                state_.destination = Destination::FontTable;
            return;
        case ControlWordKind::Font:
            if (destination == Destination::FontTable)
                definedFont_ = param;
            else if (destination == Destination::Text)
                state_.font = param;
            break;
        case ControlWordKind::DefaultFont:
            defaultFont_ = param;
            break;
        case ControlWordKind::Plain:
            state_.font = -1;
            break;
        case ControlWordKind::FontCharset:
            if (destination == Destination::FontTable && hasParam) {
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
            if (action.codePage == 0 && isCodePageNumber(param)) {
                documentCodePage_ = static_cast<int>(param);
                codePageGiven_ = true;
            } else if (action.codePage != 0 && !codePageGiven_) {
                documentCodePage_ = action.codePage;
            }
            break;
        default:
            return;
        }
        updateCodePage();
    }

    static bool isCodePageNumber(int64_t n) { return n > 0 && n < 100'000; }

    void takeUnicode(int64_t param) {
        if (fallbackLeft_ > 0) { // a \u inside another's fallback counts as one character
            --fallbackLeft_;
            return;
        }
        // RTF writes code points above 32767 as negative 16-bit numbers.
        const int64_t value = param < 0 ? param + 65536 : param;
        const bool lowSurrogate = value >= 0xDC00 && value <= 0xDFFF;
        const bool afterHigh =
            std::exchange(afterHighSurrogate_, value >= 0xD800 && value < 0xDC00);
        if (!(lowSurrogate && afterHigh)) { // the pair's second half adds nothing
            std::optional<unsigned char> byte;
            if (value >= 0 && value <= 0x10FFFF)
                byte = unicodeToCp1251(static_cast<char32_t>(value));
            emit(byte ? static_cast<char>(*byte) : '?');
        }
        fallbackLeft_ = state_.unicodeSkip;
    }

    void skipBinary(int64_t count) {
        const auto left = static_cast<uint64_t>(end_ - p_);
        p_ += static_cast<size_t>(
            std::min<uint64_t>(left, static_cast<uint64_t>(std::max<int64_t>(count, 0))));
    }

    const char* p_;
    const char* end_;
    bool finished_ = false;
    uint64_t depth_ = 0;
    GroupState state_;
    GroupStack stack_;
    int64_t fallbackLeft_ = 0;
    bool groupStart_ = false;
    bool ignorableNext_ = false;
    bool afterHighSurrogate_ = false;

    const bool keepControlCharacters_; // the document is one written by this store
    CodePageDecoder decoder_;
    int documentCodePage_ = undeclaredCodePage;
    bool codePageGiven_ = false; // by \ansicpg, which \ansi, \mac, \pc and \pca do not override
    int64_t defaultFont_ = -1;
    int64_t definedFont_ = -1; // the font the font table is describing
    std::map<int64_t, int> fontCodePages_;
    const CodePageDecoder::Table* table_ = &decoder_.table(undeclaredCodePage);
    std::array<unsigned char, CodePageDecoder::maxSequence> pending_{}; // a character's first bytes
    size_t pendingSize_ = 0;
    int pendingCodePage_ = 0;

    RtfBuffer& line_;
    std::vector<std::string> lines_;
};

} // namespace

bool isRtfDocument(std::string_view content) {
    return content.starts_with("{\\rtf");
}

std::vector<std::string> readRtfLines(std::string_view rtf) {
    // Kept between documents read on this thread: the room of the line being read, and the
    // number of lines last read, since a phrase file is mostly read again as it was.
    thread_local RtfBuffer line;
    thread_local size_t lastLineCount = 0;
    // Every line takes at least two bytes of the document (a backslash and a line break).
    std::vector<std::string> lines =
        RtfParser(rtf, line, std::min(lastLineCount, rtf.size() / 2)).run();
    line.trim(size_t{1} << 20);
    lastLineCount = lines.size();
    return lines;
}

} // namespace quelta::store
