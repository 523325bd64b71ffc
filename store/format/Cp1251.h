// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelta::store {

// Windows-1251 <-> Unicode, written from the code page table.
//
// Byte 0x98 is the one position of the code page without a character. It maps to the C1
// control U+0098 and back, so every byte value survives a trip to Unicode and back (the window
// shows it as an unprintable character); no other code point maps to 0x98.

// The Unicode code point of a Windows-1251 byte.
char32_t cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a code point, or nothing when the code page lacks the character.
std::optional<unsigned char> unicodeToCp1251(char32_t codePoint);

// The UTF-8 form of Windows-1251 text.
std::string cp1251ToUtf8(std::string_view text);

// Appends the UTF-8 form of Windows-1251 text to `out`, byte by byte from a table: the same
// bytes as cp1251ToUtf8, for converting much text into one reused buffer.
void appendCp1251AsUtf8(std::string& out, std::string_view text);

// The room writeCp1251AsUtf8 may use for `size` bytes of text.
constexpr size_t utf8RoomFor(size_t size) {
    return size * 3 + 1; // the longest form of a byte is three bytes; one more for a whole word
}

// Writes the UTF-8 form of Windows-1251 text at `to`, which has utf8RoomFor(text.size()) bytes
// of room, and returns the end of what it wrote: the same bytes as cp1251ToUtf8.
char* writeCp1251AsUtf8(std::string_view text, char* to);

// The outcome of converting UTF-8 to Windows-1251: on failure `text` holds what was converted
// before the offending character, and the error fields say where it is.
struct Cp1251Conversion {
    std::string text;
    bool ok = true;
    bool invalidUtf8 = false;   // the input is not valid UTF-8 at the failing position
    char32_t codePoint = 0;     // the character Windows-1251 lacks (when !invalidUtf8)
    std::size_t byteOffset = 0; // 0-based byte offset of the failing sequence in the input
    std::size_t charIndex = 0;  // 0-based index of the failing character in the input
};

// Converts UTF-8 to Windows-1251, stopping at the first character the code page lacks or at
// the first invalid UTF-8 sequence.
Cp1251Conversion convertUtf8ToCp1251(std::string_view utf8);

// Thrown by utf8ToCp1251; what() names the character and its position.
class Cp1251Error : public std::invalid_argument {
public:
    Cp1251Error(const std::string& message, std::size_t charIndex)
        : std::invalid_argument(message), charIndex_(charIndex) {}
    std::size_t charIndex() const { return charIndex_; }

private:
    std::size_t charIndex_;
};

// Converts UTF-8 to Windows-1251 without failing: each character the code page lacks, and each
// byte that is not part of valid UTF-8, becomes "?".
std::string utf8ToCp1251Lossy(std::string_view utf8);

// Converts UTF-8 to Windows-1251; throws Cp1251Error on a character the code page lacks or on
// invalid UTF-8.
std::string utf8ToCp1251(std::string_view utf8);

// Describes a failed conversion, counting characters from 1: "character U+20AC at position 3
// has no Windows-1251 code", "invalid UTF-8 at position 3".
std::string describeConversionError(const Cp1251Conversion& result);

} // namespace quelta::store
