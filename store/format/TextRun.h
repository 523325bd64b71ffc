// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace quelta::store {

// How many bytes decodeTextRun looks at together.
inline constexpr std::ptrdiff_t textRunBlock = 32;

// The outcome of decodeTextRun: input bytes taken, Windows-1251 bytes written.
struct TextRun {
    size_t taken = 0;
    size_t written = 0;
};

// Reads the text at `p` of a Windows-1251 document, thirty-two bytes at a time while at least
// that many are left before `stop`: plain text bytes stand for themselves, and each \'hh escape
// for the byte hh unless that is a control character (the byte rules of ByteRules.h). It stops
// before the first thing that is neither, which the caller reads on its own, or at the last
// block, taking the whole of an escape that begins in it.
//
// Looking at many bytes together, at places that do not depend on what the bytes before held,
// spares the processor both a guess at each change between letters and escapes and a wait for
// each token before it can read the next: that is where a byte-by-byte reader spends most of its
// time on Cyrillic text.
//
// Reads up to three bytes past `stop`. Writes the text at `out` and may write up to sixteen bytes
// past it, but never past `out` + (`stop` - `p`). Only where textRunsSupported().
TextRun decodeTextRun(const char* p, const char* stop, char* out);

// Whether this processor can look at many bytes together as decodeTextRun does.
bool textRunsSupported();

// Whether the reader uses decodeTextRun: where the processor can, unless it was switched off.
bool textRunsInUse();

// Switches the use of decodeTextRun off and on again, so that a test can read the same document
// byte by byte and compare. Readers made afterwards follow it.
void setTextRunsEnabled(bool enabled);

} // namespace quelta::store
