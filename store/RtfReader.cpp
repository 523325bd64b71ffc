#include "RtfReader.h"

#include "Cp1251.h"
#include "RtfControlWords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace quelta::store {

namespace {

// What a group inherits from the group around it.
struct GroupState {
    int64_t unicodeSkip = 1; // \ucN: fallback characters after each \uN
    bool dropText = false;   // inside a destination whose text is not document text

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

enum class ByteClass : uint8_t { Text, SourceBreak, Open, Close, Backslash };

constexpr std::array<ByteClass, 256> makeByteClasses() {
    std::array<ByteClass, 256> classes{};
    classes['\r'] = ByteClass::SourceBreak;
    classes['\n'] = ByteClass::SourceBreak;
    classes['{'] = ByteClass::Open;
    classes['}'] = ByteClass::Close;
    classes['\\'] = ByteClass::Backslash;
    return classes;
}
constexpr std::array<ByteClass, 256> byteClasses = makeByteClasses();

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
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

class RtfParser {
public:
    explicit RtfParser(std::string_view rtf) : p_(rtf.data()), end_(rtf.data() + rtf.size()) {}

    std::vector<std::string> run() {
        while (p_ < end_ && !finished_) {
            switch (byteClasses[static_cast<unsigned char>(*p_)]) {
            case ByteClass::Text:
                takeTextRun();
                break;
            case ByteClass::SourceBreak:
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
                if (!takePlainHexEscape()) {
                    ++p_;
                    takeControl();
                }
                break;
            }
        }
        if (!line_.empty())
            lines_.push_back(line_);
        return std::move(lines_);
    }

private:
    void openGroup() {
        fallbackLeft_ = 0;
        ignorableNext_ = false;
        stack_.push(state_);
        ++depth_;
    }

    void closeGroup() {
        fallbackLeft_ = 0;
        ignorableNext_ = false;
        if (stack_.empty()) { // a stray brace outside every group
            finished_ = true;
            return;
        }
        state_ = stack_.pop();
        if (--depth_ == 0) // the document's own group is closed: anything after it is not read
            finished_ = true;
    }

    // A run of plain text bytes.
    void takeTextRun() {
        ignorableNext_ = false;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            ++p_;
            return;
        }
        const char* runEnd = p_ + 1;
        while (runEnd < end_ && byteClasses[static_cast<unsigned char>(*runEnd)] == ByteClass::Text)
            ++runEnd;
        if (!state_.dropText)
            line_.append(p_, runEnd);
        p_ = runEnd;
    }

    void emit(char c) {
        if (state_.dropText)
            return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        if (c == '\r' || c == '\n') // a line never holds a line break
            return;
        line_ += c;
    }

    void endLine() {
        if (state_.dropText)
            return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        lines_.push_back(line_); // a copy of exact size; line_ keeps its room for the next line
        line_.clear();
    }

    // After a backslash.
    void takeControl() {
        if (p_ == end_) // a backslash at the very end
            return;
        const char c = *p_;
        if (isLetter(c)) {
            takeControlWord();
            return;
        }
        ++p_;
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
        case '*':
            ignorableNext_ = true;
            break;
        default: // optional hyphen, index and formula symbols, unknown symbols: no text
            if (fallbackLeft_ > 0)
                --fallbackLeft_;
            break;
        }
    }

    // The common case of a \'hh escape in document text, taken in one step; false when the
    // escape needs the general path.
    bool takePlainHexEscape() {
        if (end_ - p_ < 4 || p_[1] != '\'' || state_.dropText || fallbackLeft_ > 0)
            return false;
        const int high = hexValue(p_[2]);
        const int low = hexValue(p_[3]);
        if (high < 0 || low < 0)
            return false;
        const char c = static_cast<char>(high * 16 + low);
        if (c == '\r' || c == '\n')
            return false;
        line_ += c;
        ignorableNext_ = false;
        p_ += 4;
        return true;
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
        emit(static_cast<char>(high * 16 + low));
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
            state_.dropText = true;
            return;
        }
        applyControlWord(word, hasParam, param);
    }

    void applyControlWord(std::string_view word, bool hasParam, int64_t param) {
        const ControlWord action = lookupControlWord(word);
        switch (action.kind) {
        case ControlWordKind::Ignore:
            if (fallbackLeft_ > 0)
                --fallbackLeft_;
            break;
        case ControlWordKind::Destination:
            fallbackLeft_ = 0;
            state_.dropText = true;
            break;
        case ControlWordKind::ParagraphEnd:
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
            if (fallbackLeft_ > 0)
                --fallbackLeft_;
            skipBinary(hasParam ? param : 0);
            break;
        }
    }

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
    bool ignorableNext_ = false;
    bool afterHighSurrogate_ = false;
    std::string line_;
    std::vector<std::string> lines_;
};

} // namespace

bool isRtfDocument(std::string_view content) {
    return content.starts_with("{\\rtf");
}

std::vector<std::string> readRtfLines(std::string_view rtf) {
    return RtfParser(rtf).run();
}

} // namespace quelta::store
