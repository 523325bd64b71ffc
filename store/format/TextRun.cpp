// SPDX-License-Identifier: MIT
#include "store/format/TextRun.h"

#include "store/format/ByteRules.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUELTA_TEXT_RUNS 1
// The runs are read on processors with AVX2 (byte shuffles on thirty-two bytes) and a population
// count, which all have had since 2013; the others read byte by byte.
#define QUELTA_TEXT_RUN_TARGET __attribute__((target("avx2,popcnt")))
#endif

namespace quelta::store {

namespace {

std::atomic<bool> textRunsEnabled{true};

} // namespace

bool textRunsInUse() {
    return textRunsSupported() && textRunsEnabled.load(std::memory_order_relaxed);
}

void setTextRunsEnabled(bool enabled) {
    textRunsEnabled.store(enabled, std::memory_order_relaxed);
}

#if defined(QUELTA_TEXT_RUNS)

namespace {

// A set of byte values as two tables of sixteen entries, one looked up by a byte's high half and
// one by its low half: a byte is in the set when its two entries share a bit. Many bytes are
// looked up at once by a byte shuffle.
struct NibbleSet {
    std::array<uint8_t, 16> high{};
    std::array<uint8_t, 16> low{};
};

// The NibbleSet of the bytes for which `inSet` holds. High halves whose bytes in the set have the
// same low halves share a bit; there must be at most eight different such groups.
template <typename Rule> consteval NibbleSet nibbleSetOf(Rule inSet) {
    std::array<uint16_t, 16> lowsOfHigh{};
    for (unsigned b = 0; b < 256; ++b)
        if (inSet(static_cast<unsigned char>(b)))
            lowsOfHigh[b >> 4] |= static_cast<uint16_t>(1u << (b & 15));
    NibbleSet set;
    std::array<uint16_t, 8> groups{};
    unsigned count = 0;
    for (unsigned h = 0; h < 16; ++h) {
        if (lowsOfHigh[h] == 0)
            continue;
        unsigned group = 0;
        while (group < count && groups[group] != lowsOfHigh[h])
            ++group;
        if (group == count) {
            if (count == groups.size())
                throw "more than eight groups: a NibbleSet cannot hold this set";
            groups[count++] = lowsOfHigh[h];
        }
        set.high[h] |= static_cast<uint8_t>(1u << group);
    }
    for (unsigned group = 0; group < count; ++group)
        for (unsigned l = 0; l < 16; ++l)
            if (groups[group] & (1u << l))
                set.low[l] |= static_cast<uint8_t>(1u << group);
    return set;
}

// Whether `set` holds exactly the bytes for which `inSet` holds.
template <typename Rule> consteval bool holdsExactly(const NibbleSet& set, Rule inSet) {
    for (unsigned b = 0; b < 256; ++b)
        if (((set.high[b >> 4] & set.low[b & 15]) != 0) != inSet(static_cast<unsigned char>(b)))
            return false;
    return true;
}

constexpr auto isText = [](unsigned char b) {
    return byteClasses[b] == ByteClass::Text;
};
constexpr auto isHexDigit = [](unsigned char b) {
    return hexValues[b] >= 0;
};
constexpr auto isControl = [](unsigned char b) {
    return isControlCharacter(b);
};

constexpr NibbleSet textBytes = nibbleSetOf(isText);
constexpr NibbleSet hexDigits = nibbleSetOf(isHexDigit);
constexpr NibbleSet controlBytes = nibbleSetOf(isControl);
static_assert(holdsExactly(textBytes, isText));
static_assert(holdsExactly(hexDigits, isHexDigit));
static_assert(holdsExactly(controlBytes, isControl));

// What a digit's high half adds to its low half to give its value, by high half.
consteval std::array<uint8_t, 16> makeDigitAddends() {
    std::array<uint8_t, 16> addends{};
    for (unsigned b = 0; b < 256; ++b)
        if (hexValues[b] >= 0)
            addends[b >> 4] = static_cast<uint8_t>(hexValues[b] - static_cast<int>(b & 15));
    return addends;
}
constexpr std::array<uint8_t, 16> digitAddends = makeDigitAddends();
consteval bool addendsGiveEveryValue() {
    for (unsigned b = 0; b < 256; ++b)
        if (hexValues[b] >= 0 && (b & 15) + digitAddends[b >> 4] != unsigned(hexValues[b]))
            return false;
    return true;
}
static_assert(addendsGiveEveryValue());

QUELTA_TEXT_RUN_TARGET __m256i bytes(char c) {
    return _mm256_set1_epi8(c);
}

// A table of sixteen entries in both halves of a vector, for the byte shuffle, which looks up
// each half's bytes in that half.
QUELTA_TEXT_RUN_TARGET __m256i table(const std::array<uint8_t, 16>& entries) {
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data())));
}

// A byte's two halves, each as a byte of its own.
struct Halves {
    __m256i high;
    __m256i low;
};

QUELTA_TEXT_RUN_TARGET Halves halvesOf(__m256i v) {
    return {_mm256_and_si256(_mm256_srli_epi16(v, 4), bytes(0x0F)),
            _mm256_and_si256(v, bytes(0x0F))};
}

// 0xFF in each byte whose halves are not in `set`, else 0.
QUELTA_TEXT_RUN_TARGET __m256i outside(const NibbleSet& set, Halves h) {
    const __m256i shared = _mm256_and_si256(_mm256_shuffle_epi8(table(set.high), h.high),
                                            _mm256_shuffle_epi8(table(set.low), h.low));
    return _mm256_cmpeq_epi8(shared, _mm256_setzero_si256());
}

// Each byte's value as a hexadecimal digit, 0 where it is none; `valid` marks the digits.
QUELTA_TEXT_RUN_TARGET __m256i digitValues(__m256i v, __m256i& valid) {
    const Halves h = halvesOf(v);
    valid = _mm256_xor_si256(outside(hexDigits, h), bytes(-1));
    return _mm256_and_si256(
        valid, _mm256_add_epi8(h.low, _mm256_shuffle_epi8(table(digitAddends), h.high)));
}

QUELTA_TEXT_RUN_TARGET uint32_t maskOf(__m256i v) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(v));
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

// The escapes and text of one block, as masks of the bytes they start at, and the value each
// byte stands for there.
struct Block {
    uint32_t escapeStarts;
    uint32_t text;
    __m256i values;
};

QUELTA_TEXT_RUN_TARGET __m256i load(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

QUELTA_TEXT_RUN_TARGET Block readBlock(const char* p) {
    // Byte i of vN is p[i + N]: an escape at i is v0 '\', v1 '\'' and v2, v3 its digits.
    const __m256i v0 = load(p);
    const __m256i v1 = load(p + 1);
    __m256i highValid;
    __m256i lowValid;
    const __m256i high = digitValues(load(p + 2), highValid);
    const __m256i low = digitValues(load(p + 3), lowValid);
    const __m256i decoded = _mm256_or_si256(_mm256_slli_epi16(high, 4), low);
    const __m256i escapes = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpeq_epi8(v0, bytes('\\')), _mm256_cmpeq_epi8(v1, bytes('\''))),
        _mm256_and_si256(_mm256_and_si256(highValid, lowValid),
                         outside(controlBytes, {high, low})));
    const uint32_t notText = maskOf(outside(textBytes, halvesOf(v0)));
    return {maskOf(escapes), ~notText, _mm256_blendv_epi8(v0, decoded, escapes)};
}

// Writes the bytes of `values` marked in `keep` (sixteen bits) at `out`, in order; returns the
// end. Each eight are moved to the front by one shuffle: no branch to guess.
QUELTA_TEXT_RUN_TARGET char* writeKept(__m128i values, uint32_t keep, char* out) {
    const __m128i order = _mm_set_epi64x(
        static_cast<long long>(compressions[(keep >> 8) & 0xFF] + 0x0808080808080808),
        static_cast<long long>(compressions[keep & 0xFF]));
    const __m128i packed = _mm_shuffle_epi8(values, order);
    const auto firstCount = static_cast<size_t>(std::popcount(keep & 0xFF));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + firstCount),
                     _mm_unpackhi_epi64(packed, packed));
    return out + firstCount + static_cast<size_t>(std::popcount((keep >> 8) & 0xFF));
}

} // namespace

bool textRunsSupported() {
    static const bool supported =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return supported;
}

QUELTA_TEXT_RUN_TARGET TextRun decodeTextRun(const char* const start, const char* stop, char* out) {
    const char* p = start;
    char* const outStart = out;
    uint64_t carried = 0; // the first bytes of this block, the end of an escape in the one before
    while (stop - p >= textRunBlock) {
        const Block block = readBlock(p);
        // An escape's quote and digits are never a backslash, so escapes found never overlap.
        const uint64_t escapeStarts = block.escapeStarts;
        const uint64_t covered = (escapeStarts << 1) | (escapeStarts << 2) | (escapeStarts << 3);
        const auto starts = static_cast<uint32_t>(~(covered | carried));
        const uint32_t bad = starts & ~(block.escapeStarts | block.text);
        const uint32_t keep = bad == 0 ? starts : starts & ((bad & -bad) - 1);
        out = writeKept(_mm256_castsi256_si128(block.values), keep & 0xFFFF, out);
        out = writeKept(_mm256_extracti128_si256(block.values, 1), keep >> 16, out);
        if (bad != 0)
            return {static_cast<size_t>(p - start + std::countr_zero(bad)),
                    static_cast<size_t>(out - outStart)};
        carried = covered >> textRunBlock;
        p += textRunBlock;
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
