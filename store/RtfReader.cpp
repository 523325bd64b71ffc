// SPDX-License-Identifier: MIT
#include "RtfReader.h"

#include "Cp1251.h"
#include "RtfBuffer.h"
#include "RtfCodePages.h"
#include "RtfControlWords.h"
#include "RtfTextRun.h"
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
    RtfParser(RtfBuffer& line, const RtfLineSink& sink) : line_(line), sink_(sink) {
        line_.clear();
    }

    // Reads `piece`, which follows the bytes given before; returns how many of its bytes were
    // read. The rest begins with a control word or escape that may go on in the bytes after
    // them, and must be given again with those. With `last`, the piece ends the input and is
    // read whole.
    size_t feed(std::string_view piece, bool last) {
        if (finished_)
            return piece.size(); // nothing after the document's own group is read
        p_ = piece.data();
        end_ = p_ + piece.size();
        last_ = last;
        if (!decoder_) {
            // The header decides how control characters are read.
            if (!last && piece.size() < rtfDocumentHeader.size() &&
                rtfDocumentHeader.starts_with(piece))
                return 0;
            keepControlCharacters_ = piece.starts_with(rtfDocumentHeader);
            decoder_.emplace(keepControlCharacters_);
            table_ = &decoder_->table(undeclaredCodePage);
        }
        run();
        if (finished_ || last)
            finishDocument();
        return finished_ ? piece.size() : static_cast<size_t>(p_ - piece.data());
    }

private:
    void run() {
        while (p_ < end_ && !finished_) {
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
            if (needMore_) { // the control word goes on past these bytes: read it again later
                needMore_ = false;
                p_ = tokenStart;
                return;
            }
        }
    }

    // The line the input ends in is a line only if not empty.
    void finishDocument() {
        if (documentDone_)
            return;
        documentDone_ = true;
        if (state_.destination == Destination::Text)
            flushPending();
        if (!line_.empty())
            sink_(line_.view());
        line_.clear();
    }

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
            table_ = &decoder_->table(codePage);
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
        const bool runs = table.identity && textRunsSupported_;
        constexpr size_t chunk = 1 << 16;
        // Each step looks at least at four bytes: an escape's, or a text byte's and the three
        // after it.
        while (end_ - p_ >= 4) {
            const char* const stop = p_ + std::min(static_cast<size_t>(end_ - p_) - 3, chunk);
            // Every input byte gives at most one byte of text.
            char* out = line_.reserve(static_cast<size_t>(stop - p_));
            const char* p = p_;
            while (p < stop) {
                if (runs && stop - p >= 16) {
                    const TextRun run = decodeTextRun(p, stop, out);
                    p += run.taken;
                    out += run.written;
                    if (p >= stop)
                        break;
                }
                uint16_t entry = 0;
                size_t step = 1;
                if (p[0] == '\\') {
                    const int high = hexValue(p[2]);
                    const int low = hexValue(p[3]);
                    if (p[1] != '\'' || (high | low) < 0)
                        break;
                    entry = table.entries[static_cast<unsigned>(high * 16 + low)];
                    step = 4;
                } else {
                    if (classOf(p[0]) != ByteClass::Text)
                        break;
                    entry = table.entries[static_cast<unsigned char>(p[0])];
                }
                if (entry > 0xFF)
                    break;
                *out++ = static_cast<char>(entry);
                p += step;
            }
            line_.commit(out);
            const bool stopped = p < stop;
            p_ = p;
            if (stopped)
                break;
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
        switch (decoder_->decodeSequence(pendingCodePage_, pending_.data(), pendingSize_, c)) {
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
        sink_(line_.view());
        line_.clear();
    }

    // A control word that only changes formatting still counts as a fallback character.
    void skipFallbackCharacter() {
        if (fallbackLeft_ > 0)
            --fallbackLeft_;
    }

    // After a backslash. Changes nothing when the bytes given end before the control does.
    void takeControl() {
        if (p_ == end_) { // a backslash at the very end
            needMore_ = !last_;
            return;
        }
        const char c = *p_;
        if (isLetter(c)) {
            takeControlWord();
            return;
        }
        if (c == '\'' && end_ - p_ < 3 && !last_) {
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
        if (p_ + 1 == end_ && *p_ == '-' && !last_) { // a minus sign whose digits may follow
            needMore_ = true;
            return;
        }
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
        if (p_ == end_ && !last_) { // the word, its number or its delimiter may go on
            needMore_ = true;
            return;
        }
        if (negative)
            param = -param;
        if (p_ < end_ && *p_ == ' ')
            ++p_;
        groupStart_ = false;

        if (std::exchange(ignorableNext_, false)) {
            // {\*\name ...}: a destination this reader may skip, known or not.
            fallbackLeft_ = 0;
            state_.destination = Destination::Skip;
            return;
        }
        if (word != lastWord_) { // documents repeat a few words: \par above all
            lastWord_.assign(word);
            lastAction_ = lookupControlWord(word);
        }
        applyControlWord(lastAction_, hasParam, param);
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

    // Skips `count` raw bytes; those past the bytes given are skipped from the next ones.
    void skipBinary(int64_t count) {
        const auto left = static_cast<uint64_t>(end_ - p_);
        const auto wanted = static_cast<uint64_t>(std::max<int64_t>(count, 0));
        const uint64_t skipped = std::min(left, wanted);
        p_ += static_cast<size_t>(skipped);
        binaryLeft_ = static_cast<int64_t>(wanted - skipped);
    }

    const char* p_ = nullptr;
    const char* end_ = nullptr;
    bool last_ = false;      // the bytes given end the input
    bool needMore_ = false;  // the control being read goes on past the bytes given
    int64_t binaryLeft_ = 0; // raw bytes of \bin still to skip
    bool finished_ = false;  // the document's own group is closed
    bool documentDone_ = false;
    uint64_t depth_ = 0;
    GroupState state_;
    GroupStack stack_;
    int64_t fallbackLeft_ = 0;
    bool groupStart_ = false;
    bool ignorableNext_ = false;
    bool afterHighSurrogate_ = false;

    bool keepControlCharacters_ = false;     // the document is one written by this store
    std::optional<CodePageDecoder> decoder_; // made once the document's header is read
    int documentCodePage_ = undeclaredCodePage;
    bool codePageGiven_ = false; // by \ansicpg, which \ansi, \mac, \pc and \pca do not override
    int64_t defaultFont_ = -1;
    int64_t definedFont_ = -1; // the font the font table is describing
    std::map<int64_t, int> fontCodePages_;
    const CodePageDecoder::Table* table_ = nullptr;
    std::array<unsigned char, CodePageDecoder::maxSequence> pending_{}; // a character's first bytes
    size_t pendingSize_ = 0;
    int pendingCodePage_ = 0;

    std::string lastWord_; // the control word last looked up, and what it does
    ControlWord lastAction_ = lookupControlWord({});
    const bool textRunsSupported_ = textRunsSupported();
    RtfBuffer& line_;
    const RtfLineSink& sink_;
};

} // namespace

bool isRtfDocument(std::string_view content) {
    return content.starts_with(rtfHeaderGroup);
}

std::vector<std::string> readRtfLines(std::string_view rtf) {
    // The number of lines last read on this thread, since a phrase file is mostly read again as
    // it was. Every line takes at least two bytes of the document (a backslash and a line
    // break).
    thread_local size_t lastLineCount = 0;
    std::vector<std::string> lines;
    lines.reserve(std::min(lastLineCount, rtf.size() / 2));
    RtfLineReader reader([&lines](std::string_view line) { lines.emplace_back(line); });
    reader.feed(rtf, true);
    lastLineCount = lines.size();
    return lines;
}

// The room of the line being read is kept for the next document read on this thread; a reader
// made while another is reading gets room of its own.
struct RtfLineReader::Parser {
    explicit Parser(const RtfLineSink& sink)
        : line(spare() ? std::move(spare()) : std::make_unique<RtfBuffer>()), parser(*line, sink) {}
    ~Parser() {
        line->trim(size_t{1} << 20);
        if (!spare())
            spare() = std::move(line);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    static std::unique_ptr<RtfBuffer>& spare() {
        thread_local std::unique_ptr<RtfBuffer> buffer;
        return buffer;
    }

    std::unique_ptr<RtfBuffer> line;
    RtfParser parser;
};

RtfLineReader::RtfLineReader(RtfLineSink sink)
    : sink_(std::move(sink)), parser_(std::make_unique<Parser>(sink_)) {}

RtfLineReader::~RtfLineReader() = default;

size_t RtfLineReader::feed(std::string_view piece, bool last) {
    return parser_->parser.feed(piece, last);
}

} // namespace quelta::store
