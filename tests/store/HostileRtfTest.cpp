// SPDX-License-Identifier: MIT
// Hostile documents must load without crashing, recursing or blowing up; each case checks the
// text that comes out, so that nothing is silently skipped.
#include "store/PhraseFile.h"
#include "store/format/PhraseReader.h"

#include <gtest/gtest.h>

namespace quelta::store {
namespace {

using Lines = std::vector<std::string>;

// A million nested levels is far beyond what one stack frame per group could survive, so each test
// shows the reader works without recursion.
constexpr size_t million = 1'000'000;

TEST(HostileRtfTest, millionNestedGroups_areRead) {
    const std::string rtf =
        "{\\rtf1 a" + std::string(million, '{') + "b" + std::string(million, '}') + "c\\par}";
    // Group braces add no text: a, b and c join into one paragraph.
    EXPECT_EQ(readPhraseLines(rtf), Lines{"abc"});
}

TEST(HostileRtfTest, millionUnclosedGroups_areRead) {
    const std::string rtf = "{\\rtf1 a" + std::string(million, '{') + "b\\par";
    // Groups never closed at the end of input still give their text as a last line.
    EXPECT_EQ(readPhraseLines(rtf), Lines{"ab"});
}

TEST(HostileRtfTest, millionAlternatingGroupStates_areRead) {
    std::string rtf = "{\\rtf1 ";
    for (size_t i = 0; i < million / 2; ++i)
        rtf += i % 2 ? "{\\uc1 " : "{\\uc2 ";
    rtf += "x";
    EXPECT_EQ(readPhraseLines(rtf), Lines{"x"});
}

TEST(HostileRtfTest, millionNestedDestinations_dropTheirText) {
    std::string rtf = "{\\rtf1 a";
    // Each of the 100,000 groups opens an ignorable destination whose "y" must be dropped, while
    // the text on both sides is kept.
    for (size_t i = 0; i < million / 10; ++i)
        rtf += "{\\*\\x y";
    rtf += std::string(million / 10, '}') + "b\\par}";
    EXPECT_EQ(readPhraseLines(rtf), Lines{"ab"});
}

TEST(HostileRtfTest, absurdBinLength_skipsToTheEnd) {
    // The byte count after \bin covers everything left, so the closing braces are taken as data
    // and only the line before it is output.
    EXPECT_EQ(
        readPhraseLines("{\\rtf1 a\\par\\bin99999999999999999999999999 " + std::string(1000, '}')),
        Lines{"a"});
}

TEST(HostileRtfTest, hugeParagraph_staysOneLine) {
    // A single 50-million-byte paragraph must come back as one line of that exact length, with
    // nothing cut off.
    const size_t size = 50 * million;
    std::string rtf = "{\\rtf1\\ansi ";
    rtf.append(size, 'x');
    rtf += "\\par}";
    const Lines lines = readPhraseLines(rtf);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), size);
}

TEST(HostileRtfTest, hugeControlWordAndNumber_areDropped) {
    // A control word of a million letters followed by a million-digit number is dropped whole; the
    // space that ends it leaves b as text.
    const std::string rtf = "{\\rtf1 a\\" + std::string(million, 'q') + std::string(million, '9') +
                            " b\\uc" + std::string(1000, '9') + " \\u65x" + std::string(10, 'y') +
                            "}";
    // \uc with an absurd count swallows everything after the character, up to the group's end.
    EXPECT_EQ(readPhraseLines(rtf), Lines{"abA"});
}

TEST(HostileRtfTest, plainTextWithoutLineBreaks_staysOneLine) {
    // Input without an RTF header is read as plain text; ten million bytes of 0xE0 with no line
    // break come back as one line, byte for byte.
    const std::string text(10 * million, '\xE0');
    const Lines lines = readPhraseLines(text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], text);
}

} // namespace
} // namespace quelta::store
