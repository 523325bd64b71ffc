// SPDX-License-Identifier: MIT
#include "store/format/LetterBlocks.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUELTA_LETTER_BLOCKS 1
// The same processors as the reader's text runs: AVX and a population count.
#define QUELTA_LETTER_BLOCK_TARGET __attribute__((target("avx,popcnt")))
#endif

namespace quelta::store {

#if defined(QUELTA_LETTER_BLOCKS)

namespace {

// For each set of letters among eight characters, the shuffle that lays out their UTF-8 forms
// in order from the pairs (first byte, second byte) of the eight: both bytes of a letter, the
// second alone of an ASCII character.
constexpr std::array<std::array<uint8_t, 16>, 256> makeExpansions() {
    std::array<std::array<uint8_t, 16>, 256> table{};
    for (unsigned letters = 0; letters < 256; ++letters) {
        unsigned out = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (letters & (1u << i))
                table[letters][out++] = static_cast<uint8_t>(2 * i);
            table[letters][out++] = static_cast<uint8_t>(2 * i + 1);
        }
        while (out < 16)
            table[letters][out++] = 0x80; // nothing: these bytes are written over next
    }
    return table;
}
constexpr std::array<std::array<uint8_t, 16>, 256> expansions = makeExpansions();

QUELTA_LETTER_BLOCK_TARGET __m128i bytes(int c) {
    return _mm_set1_epi8(static_cast<char>(c));
}

// Writes the forms of the eight characters whose pairs are in `pairs` and whose letters are
// marked in `letters`; returns the end.
QUELTA_LETTER_BLOCK_TARGET char* writeEight(__m128i pairs, unsigned letters, char* to) {
    const __m128i order =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(expansions[letters].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(pairs, order));
    return to + 8 + std::popcount(letters);
}

// Whether the sixteen bytes of `v` are all ASCII or letters; `upperHalf` marks the letters.
QUELTA_LETTER_BLOCK_TARGET bool onlyLetters(__m128i v, unsigned& upperHalf) {
    upperHalf = static_cast<unsigned>(_mm_movemask_epi8(v));
    const __m128i letters = _mm_cmpeq_epi8(_mm_max_epu8(v, bytes(0xC0)), v);
    return static_cast<unsigned>(_mm_movemask_epi8(letters)) == upperHalf;
}

// Writes the forms of sixteen bytes, all ASCII or letters (marked in `letters`); returns the end.
QUELTA_LETTER_BLOCK_TARGET char* writeBlock(__m128i v, unsigned letters, char* to) {
    if (letters == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
        return to + 16;
    }
    // А to п (0xC0 to 0xEF) are D0 90 to D0 BF, р to я (0xF0 to 0xFF) D1 80 to D1 8F.
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_max_epu8(v, bytes(0xC0)), v);
    const __m128i late = _mm_cmpeq_epi8(_mm_max_epu8(v, bytes(0xF0)), v);
    const __m128i first = _mm_or_si128(bytes(0xD0), _mm_and_si128(late, bytes(1)));
    const __m128i shift = _mm_blendv_epi8(bytes(0x30), bytes(0x70), late);
    const __m128i second = _mm_sub_epi8(v, _mm_and_si128(isLetter, shift));
    to = writeEight(_mm_unpacklo_epi8(first, second), letters & 0xFF, to);
    return writeEight(_mm_unpackhi_epi8(first, second), letters >> 8, to);
}

QUELTA_LETTER_BLOCK_TARGET __m128i load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

} // namespace

bool letterBlocksSupported() {
    static const bool supported = __builtin_cpu_supports("avx") && __builtin_cpu_supports("popcnt");
    return supported;
}

QUELTA_LETTER_BLOCK_TARGET LetterBlocks writeLetterBlocksAsUtf8(const char* begin, const char* from,
                                                                const char* end, char* to,
                                                                const char* roomEnd) {
    unsigned letters = 0;
    for (; end - from >= 16; from += 16) {
        const __m128i v = load(from);
        if (!onlyLetters(v, letters))
            return {from, to};
        to = writeBlock(v, letters, to);
    }
    // The last few bytes as the end of the last sixteen: the forms of those written already are
    // written again, the same, over themselves.
    if (from == end || end - begin < 16)
        return {from, to};
    const char* const last = end - 16;
    const __m128i v = load(last);
    if (!onlyLetters(v, letters))
        return {from, to};
    const auto again = static_cast<unsigned>(from - last);
    char* const start = to - again - std::popcount(letters & ((1u << again) - 1));
    if (roomEnd - start < 32)
        return {from, to};
    return {end, writeBlock(v, letters, start)};
}

#else

bool letterBlocksSupported() {
    return false;
}

LetterBlocks writeLetterBlocksAsUtf8(const char*, const char* from, const char*, char* to,
                                     const char*) {
    return {from, to};
}

#endif

} // namespace quelta::store
