// SPDX-License-Identifier: MIT
#pragma once

namespace quelta::store {

// Where writeLetterBlocksAsUtf8 stopped: the input it took, the output it wrote.
struct LetterBlocks {
    const char* from;
    char* to;
};

// Writes the UTF-8 form of Windows-1251 text from `from` to `end` at `to`, sixteen bytes at a
// time while the bytes are ASCII or Cyrillic letters (0xC0 to 0xFF: U+0410 to U+044F), the bulk
// of a phrase file; stops before the first block of sixteen that holds another byte. The last
// few bytes are taken as the end of the last sixteen of the text, which begins at `begin` and
// whose form up to `from` ends at `to`. Writes the forms cp1251ToUtf8 gives, and nothing at or
// past `roomEnd`. Only where letterBlocksSupported().
LetterBlocks writeLetterBlocksAsUtf8(const char* begin, const char* from, const char* end, char* to,
                                     const char* roomEnd);

// Whether this processor can convert sixteen bytes together as writeLetterBlocksAsUtf8 does.
bool letterBlocksSupported();

} // namespace quelta::store
