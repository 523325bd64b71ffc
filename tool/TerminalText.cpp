// SPDX-License-Identifier: MIT
#include "TerminalText.h"

#include "store/Cp1251.h"

#include <cstdio>

namespace quelta::tool {

namespace {

// A continuation byte has the form 10xxxxxx; masking off the low six bits leaves 0x80 only for
// such bytes, and decodeAt requires one after the lead for each extra byte of a sequence.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The code point of the valid UTF-8 sequence at `text[at]` and its length; a length of 0 for
// a byte that starts no valid sequence (stray, overlong, surrogate, beyond U+10FFFF, cut off).
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The lead byte gives the length and its payload bits, each continuation byte appends six more
// bits, and the value is then checked against range. For example, C3 A9 gives length 2, then 0xC3
// & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9, so {0xE9, 2}. The bytes C0 80 decode to 0, which
// is below 0x80, so they count as overlong and give length 0.
Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[at + i]);
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    // Bytes 0x80 to 0xBF are continuation bytes, so they cannot lead a sequence and get length 0.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // The smallest code point of each length: a smaller one there is an overlong form.
    constexpr char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    // This bounds check comes before any byte(i) read, so a sequence cut off at the end of the
    // text never reads past it.
    if (length == 0 || at + length > text.size())
        return {};
    // Shifting 0x7F right by the length keeps only the lead's payload bits: 0x1F for 2 bytes, 0x0F
    // for 3 and 0x07 for 4.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return {};
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < lowest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    return {codePoint, length};
}

// C1 controls arrive as the two-byte sequences C2 80 to C2 9F, so they are caught only after
// decoding, never byte by byte.
bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// The value is either a rejected raw byte or a control code point, so it is at most 0x9F. The
// escape "\x" plus two hex digits therefore fits in code; 0x1B becomes "\x1B".
void appendEscape(std::string& out, unsigned value) {
    switch (value) {
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        break;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", value);
    out += code;
}

std::string escaped(std::string_view utf8, bool quoted) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded decoded = decodeAt(utf8, at);
        if (decoded.length == 0) {
            // Only the one bad byte is escaped, and the scan resumes at the next byte, so a bad
            // lead byte never swallows valid text after it.
            appendEscape(out, static_cast<unsigned char>(utf8[at++]));
            continue;
        }
        if (isControl(decoded.codePoint))
            appendEscape(out, static_cast<unsigned>(decoded.codePoint));
        else if (quoted && (decoded.codePoint == '"' || decoded.codePoint == '\\'))
            out.append({'\\', static_cast<char>(decoded.codePoint)});
        else
            out.append(utf8.substr(at, decoded.length));
        at += decoded.length;
    }
    return out;
}

} // namespace

std::string terminalText(std::string_view utf8) {
    return escaped(utf8, false);
}

std::string quotedTerminalText(std::string_view utf8) {
    return "\"" + escaped(utf8, true) + "\"";
}

// The text is converted before escaping, so any control byte in the Windows-1251 text is escaped
// too.
std::string shownLine(std::string_view cp1251) {
    return terminalText(store::cp1251ToUtf8(cp1251));
}

} // namespace quelta::tool
