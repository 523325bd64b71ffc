// SPDX-License-Identifier: MIT
#include "RtfTextRun.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUELTA_TEXT_RUNS 1
// The runs are read on processors with AVX (for its byte shuffle in the shorter encoding) and a
// population count, which all have had since 2011; the others read byte by byte.
#define QUELTA_TEXT_RUN_TARGET __attribute__((target("avx,popcnt")))
#endif

namespace quelta::store {

#if defined(QUELTA_TEXT_RUNS)

namespace {

QUELTA_TEXT_RUN_TARGET __m128i bytes(char c) {
    return _mm_set1_epi8(c);
}

// Each byte's value as a hexadecimal digit; `valid` marks the bytes that are digits.
QUELTA_TEXT_RUN_TARGET __m128i hexDigits(__m128i v, __m128i& valid) {
    const __m128i digit = _mm_sub_epi8(v, bytes('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, bytes(9)), digit);
    // Only A-F and a-f become a-f when the lower-case bit is set.
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, bytes(0x20)), bytes('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, bytes(5)), letter);
    valid = _mm_or_si128(isDigit, isLetter);
    return _mm_or_si128(_mm_and_si128(isDigit, digit),
                        _mm_and_si128(isLetter, _mm_add_epi8(letter, bytes(10))));
}

// Bytes at or above 0x20, taken as unsigned.
QUELTA_TEXT_RUN_TARGET __m128i notControl(__m128i v) {
    return _mm_cmpeq_epi8(_mm_max_epu8(v, bytes(0x20)), v);
}

QUELTA_TEXT_RUN_TARGET uint32_t maskOf(__m128i v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(v));
}

// For each set of kept bytes among eight, the shuffle that moves them to the front in order.
constexpr std::array<uint64_t, 256> makeCompressions() {
    std::array<uint64_t, 256> table{};
    for (unsigned keep = 0; keep < 256; ++keep) {
        uint64_t order = 0;
        unsigned count = 0;
        for (unsigned i = 0; i < 8; ++i)
            if (keep & (1u << i))
                order |= uint64_t{i} << (8 * count++);
        table[keep] = order;
    }
    return table;
}
constexpr std::array<uint64_t, 256> compressions = makeCompressions();

} // namespace

bool textRunsSupported() {
    static const bool supported = __builtin_cpu_supports("avx") && __builtin_cpu_supports("popcnt");
    return supported;
}

QUELTA_TEXT_RUN_TARGET TextRun decodeTextRun(const char* const start, const char* stop, char* out) {
    const char* p = start;
    char* const outStart = out;
    uint32_t carried = 0; // the first bytes of this block, the end of an escape in the one before
    while (stop - p >= 16) {
        const auto load = [p](size_t offset) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
        };
        // Byte i of vN is p[i + N]: an escape at i is v0 '\', v1 '\'' and v2, v3 its digits.
        const __m128i v0 = load(0);
        const __m128i v1 = load(1);
        __m128i highValid;
        __m128i lowValid;
        const __m128i high = hexDigits(load(2), highValid);
        const __m128i low = hexDigits(load(3), lowValid);
        const __m128i decoded = _mm_or_si128(_mm_slli_epi16(high, 4), low);
        const __m128i escapes = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(v0, bytes('\\')), _mm_cmpeq_epi8(v1, bytes('\''))),
            _mm_and_si128(_mm_and_si128(highValid, lowValid), notControl(decoded)));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v0, bytes('{')), _mm_cmpeq_epi8(v0, bytes('}'))),
            _mm_cmpeq_epi8(v0, bytes('\\')));
        const __m128i text = _mm_andnot_si128(special, notControl(v0));
        const __m128i values =
            _mm_or_si128(_mm_and_si128(escapes, decoded), _mm_andnot_si128(escapes, v0));

        const uint32_t escapeStarts = maskOf(escapes);
        // An escape's quote and digits are never a backslash, so escapes found never overlap.
        const uint32_t covered = (escapeStarts << 1) | (escapeStarts << 2) | (escapeStarts << 3);
        const uint32_t starts = ~(covered | carried) & 0xFFFF;
        const uint32_t bad = starts & ~(escapeStarts | maskOf(text));
        const uint32_t keep = bad == 0 ? starts : starts & ((bad & -bad) - 1);

        // The kept values moved to the front, eight at a time: no branch to guess.
        const __m128i order =
            _mm_set_epi64x(static_cast<long long>(compressions[keep >> 8] + 0x0808080808080808),
                           static_cast<long long>(compressions[keep & 0xFF]));
        const __m128i packed = _mm_shuffle_epi8(values, order);
        const auto firstCount = static_cast<size_t>(std::popcount(keep & 0xFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + firstCount),
                         _mm_unpackhi_epi64(packed, packed));
        out += firstCount + static_cast<size_t>(std::popcount(keep >> 8));

        if (bad != 0)
            return {static_cast<size_t>(p - start + std::countr_zero(bad)),
                    static_cast<size_t>(out - outStart)};
        carried = covered >> 16;
        p += 16;
    }
    p += std::popcount(carried); // the rest of an escape the last block began
    return {static_cast<size_t>(p - start), static_cast<size_t>(out - outStart)};
}

#else

bool textRunsSupported() {
    return false;
}

TextRun decodeTextRun(const char*, const char*, char*) {
    return {};
}

#endif

} // namespace quelta::store
