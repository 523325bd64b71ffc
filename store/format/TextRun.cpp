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
// The runs are read on processors with AVX (for its byte shuffle in the shorter encoding) and a
// population count, which all have had since 2011; the others read byte by byte.
#define QUELTA_TEXT_RUN_TARGET __attribute__((target("avx,popcnt")))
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
// one by its low half: a byte is in the set when its two entries share a bit. Sixteen bytes are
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

QUELTA_TEXT_RUN_TARGET __m128i bytes(char c) {
    return _mm_set1_epi8(c);
}

QUELTA_TEXT_RUN_TARGET __m128i table(const std::array<uint8_t, 16>& entries) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data()));
}

// A byte's two halves, each as a byte of its own.
struct Halves {
    __m128i high;
    __m128i low;
};

QUELTA_TEXT_RUN_TARGET Halves halvesOf(__m128i v) {
    return {_mm_and_si128(_mm_srli_epi16(v, 4), bytes(0x0F)), _mm_and_si128(v, bytes(0x0F))};
}

// 0xFF in each byte whose halves are in `set`, else 0.
QUELTA_TEXT_RUN_TARGET __m128i within(const NibbleSet& set, Halves h) {
    const __m128i shared = _mm_and_si128(_mm_shuffle_epi8(table(set.high), h.high),
                                         _mm_shuffle_epi8(table(set.low), h.low));
    return _mm_xor_si128(_mm_cmpeq_epi8(shared, _mm_setzero_si128()), bytes(-1));
}

// Each byte's value as a hexadecimal digit, 0 where it is none; `valid` marks the digits.
QUELTA_TEXT_RUN_TARGET __m128i digitValues(__m128i v, __m128i& valid) {
    const Halves h = halvesOf(v);
    valid = within(hexDigits, h);
    return _mm_and_si128(valid, _mm_add_epi8(h.low, _mm_shuffle_epi8(table(digitAddends), h.high)));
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

// The escapes and text of one block, as masks of the bytes they start at, and the value each
// byte stands for there.
struct Block {
    uint32_t escapeStarts;
    uint32_t text;
    __m128i values;
};

QUELTA_TEXT_RUN_TARGET Block readBlock(const char* p) {
    const auto load = [p](size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
    };
    // Byte i of vN is p[i + N]: an escape at i is v0 '\', v1 '\'' and v2, v3 its digits.
    const __m128i v0 = load(0);
    const __m128i v1 = load(1);
    __m128i highValid;
    __m128i lowValid;
    const __m128i high = digitValues(load(2), highValid);
    const __m128i low = digitValues(load(3), lowValid);
    const __m128i decoded = _mm_or_si128(_mm_slli_epi16(high, 4), low);
    const __m128i notControl = _mm_xor_si128(within(controlBytes, {high, low}), bytes(-1));
    const __m128i escapes = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(v0, bytes('\\')), _mm_cmpeq_epi8(v1, bytes('\''))),
        _mm_and_si128(_mm_and_si128(highValid, lowValid), notControl));
    const __m128i text = within(textBytes, halvesOf(v0));
    return {maskOf(escapes), maskOf(text),
            _mm_or_si128(_mm_and_si128(escapes, decoded), _mm_andnot_si128(escapes, v0))};
}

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
        const Block block = readBlock(p);
        // An escape's quote and digits are never a backslash, so escapes found never overlap.
        const uint32_t escapeStarts = block.escapeStarts;
        const uint32_t covered = (escapeStarts << 1) | (escapeStarts << 2) | (escapeStarts << 3);
        const uint32_t starts = ~(covered | carried) & 0xFFFF;
        const uint32_t bad = starts & ~(escapeStarts | block.text);
        const uint32_t keep = bad == 0 ? starts : starts & ((bad & -bad) - 1);

        // The kept values moved to the front, eight at a time: no branch to guess.
        const __m128i order =
            _mm_set_epi64x(static_cast<long long>(compressions[keep >> 8] + 0x0808080808080808),
                           static_cast<long long>(compressions[keep & 0xFF]));
        const __m128i packed = _mm_shuffle_epi8(block.values, order);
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
