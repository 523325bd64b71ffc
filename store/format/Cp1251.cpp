// SPDX-License-Identifier: MIT
#include "store/format/Cp1251.h"

#include "store/format/LetterBlocks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quelta::store {

namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char32_t, 64> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98 (0x98: no character)
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

using ReverseEntry = std::pair<char32_t, unsigned char>;

// Code points of 0x80..0xBF sorted, for the way back.
const std::array<ReverseEntry, 64>& reverseTable() {
    // Built once, on the first call; sorting the pairs by code point lets unicodeToCp1251 find a
    // code point by binary search instead of scanning upperHalf.
    static const std::array<ReverseEntry, 64> table = [] {
        std::array<ReverseEntry, 64> t{};
        for (size_t i = 0; i < upperHalf.size(); ++i)
            t[i] = {upperHalf[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Writes one, two or three bytes and has no four-byte form, which is enough for every value
// cp1251ToUnicode returns (at most U+2122); e.g. U+0410 gives 0xC0|0x10 = D0 and 0x80|0x10 = 90.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; returns its length, or 0 when it is invalid
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
size_t decodeUtf8(std::string_view s, size_t pos, char32_t& cp) {
    const auto byte = [&](size_t i) {
        return static_cast<unsigned char>(s[i]);
    };
    // Reads `pos` unchecked, so callers must pass pos < s.size(), as both conversion loops do.
    const unsigned char lead = byte(pos);
    size_t length;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this many bytes, so an overlong form such as
        // C0 80 (decoding to 0, below 0x80) fails the check after the loop.
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is invalid rather than read past the end.
    if (pos + length > s.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

// Bytes below 0x80 map to themselves, 0xC0..0xFF map by offset (0xC5 gives 0x0410 + 5 = U+0415),
// and only 0x80..0xBF need the table.
char32_t cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return 0x0410 + (byte - 0xC0);
    return upperHalf[byte - 0x80];
}

std::optional<unsigned char> unicodeToCp1251(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (codePoint - 0x0410));
    const auto& table = reverseTable();
    // The probe's byte is 0 and every stored byte is at least 0x80, so lower_bound stops on the
    // entry for `codePoint` when one exists.
    const auto it = std::lower_bound(table.begin(), table.end(), ReverseEntry{codePoint, 0});
    if (it != table.end() && it->first == codePoint)
        return it->second;
    return std::nullopt;
}

std::string cp1251ToUtf8(std::string_view text) {
    std::string out;
    appendCp1251AsUtf8(out, text);
    return out;
}

void appendCp1251AsUtf8(std::string& out, std::string_view text) {
    const size_t start = out.size();
    // Grows `out` to the worst case first, since writeCp1251AsUtf8 writes through a raw pointer,
    // then shrinks it to the bytes actually written; anything already in `out` before `start` is
    // kept.
    out.resize(start + utf8RoomFor(text.size()));
    out.resize(static_cast<size_t>(writeCp1251AsUtf8(text, out.data() + start) - out.data()));
}

char* writeCp1251AsUtf8(std::string_view text, char* to) {
    // Each byte's UTF-8 form in its first bytes, its length in the last.
    static const std::array<std::array<char, 4>, 256> utf8 = [] {
        std::array<std::array<char, 4>, 256> table{};
        for (size_t byte = 0; byte < table.size(); ++byte) {
            std::string form;
            appendUtf8(form, cp1251ToUnicode(static_cast<unsigned char>(byte)));
            std::copy(form.begin(), form.end(), table[byte].begin());
            // A form is at most three bytes, so slot 3 is free to hold the length.
            table[byte][3] = static_cast<char>(form.size());
        }
        return table;
    }();
    static const bool blocks = letterBlocksSupported();
    const char* p = text.data();
    const char* const end = p + text.size();
    // Passed to the block writer so that its sixteen-byte stores stay inside the caller's room.
    const char* const roomEnd = to + utf8RoomFor(text.size());
    for (;;) {
        if (blocks) {
            const LetterBlocks done = writeLetterBlocksAsUtf8(text.data(), p, end, to, roomEnd);
            p = done.from;
            to = done.to;
        }
        // A block that holds other characters, or the last bytes: byte by byte.
        for (const char* const stop = std::min(end, p + 16); p < stop; ++p) {
            // Copying four bytes regardless of length keeps the copy branch-free; the spare bytes
            // are overwritten by the next form. This is why utf8RoomFor adds one: a single byte
            // 0x88 (U+20AC, three bytes) still stores four bytes into room 3·1+1 = 4.
            const std::array<char, 4>& form = utf8[static_cast<unsigned char>(*p)];
            std::memcpy(to, form.data(), 4); // a whole word: the length byte is written over next
            to += form[3];
        }
        // Each pass takes at least one byte while input remains, so the loop ends; empty text
        // returns `to` unchanged.
        if (p == end)
            return to;
    }
}

Cp1251Conversion convertUtf8ToCp1251(std::string_view utf8) {
    Cp1251Conversion result;
    result.text.reserve(utf8.size());
    size_t pos = 0;
    // `pos` counts bytes and `index` counts characters, so after "ab" a failing three-byte
    // character has byteOffset 2 and charIndex 2.
    size_t index = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        const size_t length = decodeUtf8(utf8, pos, cp);
        const auto byte = length == 0 ? std::nullopt : unicodeToCp1251(cp);
        if (!byte) {
            result.ok = false;
            result.invalidUtf8 = length == 0;
            // On invalid UTF-8 `cp` may hold a partly decoded value, so 0 is stored instead.
            result.codePoint = length == 0 ? 0 : cp;
            result.byteOffset = pos;
            result.charIndex = index;
            return result;
        }
        result.text += static_cast<char>(*byte);
        pos += length;
        ++index;
    }
    return result;
}

std::string utf8ToCp1251Lossy(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const size_t length = decodeUtf8(utf8, pos, cp);
        const auto byte = length == 0 ? std::nullopt : unicodeToCp1251(cp);
        result += byte ? static_cast<char>(*byte) : '?';
        pos += length == 0 ? 1 : length;
    }
    return result;
}

std::string describeConversionError(const Cp1251Conversion& result) {
    // charIndex is 0-based; the message counts from 1.
    const std::string position = std::to_string(result.charIndex + 1);
    if (result.invalidUtf8)
        return "invalid UTF-8 at position " + position;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(result.codePoint));
    return "character " + std::string(code) + " at position " + position +
           " has no Windows-1251 code";
}

std::string utf8ToCp1251(std::string_view utf8) {
    Cp1251Conversion result = convertUtf8ToCp1251(utf8);
    if (!result.ok)
        throw Cp1251Error(describeConversionError(result), result.charIndex);
    return std::move(result.text);
}

} // namespace quelta::store
