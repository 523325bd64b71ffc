// SPDX-License-Identifier: MIT
#include "store/Cp1251.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <set>

namespace quelta::store {
namespace {

// One row of the expected code page: a byte and the code point it must stand for in both
// directions.
struct Mapping {
    unsigned char byte;
    char32_t codePoint;
};

TEST(Cp1251Test, codePageTable_mapsBothWays) {
    // Rows cover ASCII ends, the 0x80 to 0xBF range where the page places scattered punctuation
    // and letters, and both ends of the contiguous Cyrillic block from 0xC0 to 0xFF.
    const Mapping table[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x0402}, // Ђ
        {0x82, 0x201A},                                                 // ‚
        {0x88, 0x20AC},                                                 // €
        {0x96, 0x2013},                                                 // –
        {0x97, 0x2014},                                                 // —
        {0x98, 0x0098}, // the byte without a character
        {0x99, 0x2122}, // ™
        {0xA0, 0x00A0}, // no-break space
        {0xA5, 0x0490}, // Ґ
        {0xA8, 0x0401}, // Ё
        {0xAB, 0x00AB}, // «
        {0xB4, 0x0491}, // ґ
        {0xB8, 0x0451}, // ё
        {0xB9, 0x2116}, // №
        {0xBF, 0x0457}, // ї
        {0xC0, 0x0410}, // А
        {0xDF, 0x042F}, // Я
        {0xE0, 0x0430}, // а
        {0xFF, 0x044F}, // я
    };
    for (const auto& m : table) {
        SCOPED_TRACE(static_cast<int>(m.byte));
        EXPECT_EQ(cp1251ToUnicode(m.byte), m.codePoint);
        EXPECT_EQ(unicodeToCp1251(m.codePoint), m.byte);
    }
}

TEST(Cp1251Test, everyByte_survivesTheTripToUnicodeAndBack) {
    // Collecting every code point in a set catches two bytes mapping to one character; with the
    // round trip, this shows the 256 bytes map one to one.
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = cp1251ToUnicode(static_cast<unsigned char>(b));
        EXPECT_TRUE(seen.insert(cp).second)
            << "two bytes map to U+" << std::hex << static_cast<uint32_t>(cp);
        EXPECT_EQ(unicodeToCp1251(cp), b);
    }
}

// The table agrees with the system's converter on every byte that has a character.
TEST(Cp1251Test, codePageTable_agreesWithSystemConverter) {
    const iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the system converter lacks CP1251";
    for (int b = 0; b < 256; ++b) {
        // 0x98 is skipped because the system converter has no character for it, while the table
        // maps it to U+0098 of its own.
        if (b == 0x98)
            continue;
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        // One input byte and room for one 32-bit code point; a failing call stops the test at that
        // byte.
        size_t inLeft = 1, outLeft = 4;
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << b;
        const char32_t expected = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
        EXPECT_EQ(cp1251ToUnicode(static_cast<unsigned char>(b)), expected) << b;
    }
    iconv_close(cd);
}

TEST(Cp1251Test, charactersOutsideTheCodePage_haveNoByte) {
    // U+0080 is among these because byte 0x80 stands for U+0402, so no byte maps back to U+0080;
    // the others, up to one beyond the basic plane, are outside the page.
    for (const char32_t cp : {0x0080, 0x00E9, 0x0100, 0x03A9, 0x2713, 0xFFFD, 0x1F600})
        EXPECT_FALSE(unicodeToCp1251(cp)) << std::hex << static_cast<uint32_t>(cp);
}

TEST(Cp1251Test, text_convertsToUtf8AndBack) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    // All 256 bytes, including NUL and 0x98, come back unchanged through UTF-8.
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(allBytes)), allBytes);
    EXPECT_EQ(cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2 \xB9"
                           "5"),
              "Привет №5"); // Привет №5
    EXPECT_EQ(utf8ToCp1251("Ёлка — «ель»"), "\xA8\xEB\xEA\xE0 \x97 \xAB\xE5\xEB\xFC\xBB");
}

// Appending to text already in the buffer keeps it and adds each byte's UTF-8 form: one, two
// or three bytes, as the byte's code point needs.
TEST(Cp1251Test, appendAsUtf8_keepsWhatTheBufferHeldAndAddsEachBytesForm) {
    std::string out = "held ";
    // This adds to "held " rather than replacing it; the empty call on the next line adds nothing.
    appendCp1251AsUtf8(out, "A\xC0\xFF\x88\x98");
    appendCp1251AsUtf8(out, "");
    appendCp1251AsUtf8(out, "\xB9");
    // Worked forms: 'A' stays one byte 41; 0xC0 (U+0410) becomes D0 90; 0xFF (U+044F) D1 8F; 0x88
    // (U+20AC) E2 82 AC; 0x98 (U+0098) C2 98; 0xB9 (U+2116) E2 84 96.
    EXPECT_EQ(out, "held A\xD0\x90\xD1\x8F\xE2\x82\xAC\xC2\x98\xE2\x84\x96");
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string form;
        appendCp1251AsUtf8(form, byte);
        // Each byte's form alone converts back to that byte, so no byte's form depends on a
        // neighbour.
        EXPECT_EQ(utf8ToCp1251(form), byte) << b;
    }
}

// Letters and ASCII are converted sixteen bytes at a time where the processor can, the rest
// byte by byte: a text gives the forms of its bytes one by one, wherever its other bytes fall.
TEST(Cp1251Test, longText_givesTheFormsOfItsBytesOneByOne) {
    // Ten bytes: six from the Cyrillic block at 0xC0 and above, then space, 'A', 'b' and '.', all
    // kinds the fast path is said to handle.
    const std::string letters = "\xC0\xCF\xEF\xF0\xFF\xE0 Ab.";
    // These bytes lie outside that set, except 'z', so each one forces the byte-by-byte path
    // wherever it is inserted.
    for (const char other : {'\x80', '\xA8', '\xB8', '\xBF', '\x98', 'z'}) {
        for (std::size_t place = 0; place < 40; ++place) {
            std::string text;
            // Five copies give 50 bytes; inserting at places 0 to 39 puts the odd byte at every
            // offset within the first sixteen-byte blocks and beyond.
            while (text.size() < 48)
                text += letters;
            text.insert(place, 1, other);
            std::string oneByOne;
            for (const char c : text)
                oneByOne += cp1251ToUtf8(std::string(1, c));
            EXPECT_EQ(cp1251ToUtf8(text), oneByOne) << static_cast<int>(other) << " at " << place;
            EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(text)), text);
        }
    }
    // Lengths 0 to 49 leave every remainder modulo sixteen at least three times, so each size of
    // final partial block is checked against the single-byte forms.
    for (std::size_t length = 0; length < 50; ++length) { // each length of a last block
        std::string text;
        while (text.size() < length)
            text += letters;
        text.resize(length);
        std::string oneByOne;
        for (const char c : text)
            oneByOne += cp1251ToUtf8(std::string(1, c));
        EXPECT_EQ(cp1251ToUtf8(text), oneByOne) << length;
    }
}

// One failing input and what convertUtf8ToCp1251 must report: whether the UTF-8 itself is
// malformed, the code point that has no byte (0 when malformed), and where the failure sits in
// bytes and in characters.
struct BadInput {
    const char* name;
    std::string utf8;
    bool invalid;
    char32_t codePoint;
    size_t byteOffset;
    size_t charIndex;
};

TEST(Cp1251Test, conversionFailure_reportsWhereItIs) {
    // byteOffset and charIndex differ once multi-byte characters come first: in the second row the
    // two Cyrillic letters take two bytes each, so the failing character is at byte 4 but
    // character 2.
    const BadInput cases[] = {
        {"missing character", "ab\xE2\x9C\x93", false, 0x2713, 2, 2},      // ab✓
        {"after Cyrillic", "\xD0\xAF\xD1\x8F\xC3\xA9", false, 0xE9, 4, 2}, // Яяé
        {"emoji", "\xF0\x9F\x98\x80", false, 0x1F600, 0, 0},
        {"lone continuation byte", "a\x80", true, 0, 1, 1},
        {"truncated sequence", "ab\xD0", true, 0, 2, 2},
        {"overlong form", "\xC0\x80", true, 0, 0, 0},
        {"surrogate", "x\xED\xA0\x80", true, 0, 1, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cp1251Conversion result = convertUtf8ToCp1251(c.utf8);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.invalidUtf8, c.invalid);
        EXPECT_EQ(result.codePoint, c.codePoint);
        EXPECT_EQ(result.byteOffset, c.byteOffset);
        EXPECT_EQ(result.charIndex, c.charIndex);
        // The throwing wrapper fails on every case too, whether the text is malformed or merely
        // lacks a byte.
        EXPECT_THROW(utf8ToCp1251(c.utf8), Cp1251Error);
    }
}

TEST(Cp1251Test, utf8ToCp1251_namesTheCharacterAndPosition) {
    try {
        utf8ToCp1251("ok \xE2\x9C\x93"); // ok ✓
        FAIL() << "no error";
    } catch (const Cp1251Error& e) {
        // The message counts positions from one while charIndex() counts from zero: the check mark
        // is the fourth character, index 3.
        EXPECT_STREQ(e.what(), "character U+2713 at position 4 has no Windows-1251 code");
        EXPECT_EQ(e.charIndex(), 3u);
    }
}

} // namespace
} // namespace quelta::store
