// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace quelta::store {

// Which bytes of an RTF document are what, outside control words: written once here. The
// byte-by-byte reader looks bytes up in these tables, and the reader of thirty-two bytes at a time
// builds its lookups from the same tables (TextRun.cpp), so the two cannot disagree.

enum class ByteClass : uint8_t {
    Text,      // stands for a character of the current code page
    Skipped,   // a control character in the source: never text (CR and LF end no line either)
    Open,      // {
    Close,     // }
    Backslash, // starts a control word, a control symbol or an escape
};

// No control character but tab reaches a line of another program's document.
constexpr bool isControlCharacter(unsigned char byte) {
    return byte < 0x20 && byte != '\t';
}

constexpr ByteClass classOfByte(unsigned char byte) {
    if (isControlCharacter(byte))
        return ByteClass::Skipped;
    switch (byte) {
    case '{':
        return ByteClass::Open;
    case '}':
        return ByteClass::Close;
    case '\\':
        return ByteClass::Backslash;
    default:
        return ByteClass::Text;
    }
}

constexpr std::array<ByteClass, 256> makeByteClasses() {
    std::array<ByteClass, 256> classes{};
    for (unsigned b = 0; b < 256; ++b)
        classes[b] = classOfByte(static_cast<unsigned char>(b));
    return classes;
}
inline constexpr std::array<ByteClass, 256> byteClasses = makeByteClasses();

inline ByteClass classOf(char c) {
    return byteClasses[static_cast<unsigned char>(c)];
}

// The value of each hexadecimal digit of a \'hh escape, either case; -1 for other bytes.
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
inline constexpr std::array<int8_t, 256> hexValues = makeHexValues();

inline int hexValue(char c) {
    return hexValues[static_cast<unsigned char>(c)];
}

} // namespace quelta::store
