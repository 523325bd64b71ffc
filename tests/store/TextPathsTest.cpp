// SPDX-License-Identifier: MIT
// The two ways letters and escapes are read, thirty-two bytes at a time and byte by byte, give the
// same text: every tricky piece is put at every place of a thirty-two-byte block and read both
// ways.
#include "store/format/CodePages.h"
#include "store/format/DocumentText.h"
#include "store/format/PhraseReader.h"
#include "store/format/TextRun.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {
namespace {

using Lines = std::vector<std::string>;

// What the vector path may meet: escapes in either case and at the edges of the digits'
// ranges, escapes of control characters and of the bytes that have meaning in RTF, braces,
// control words and symbols, bytes at and above 0x80, CR, LF, tab and other control characters,
// and the bytes next to those that are special.
const std::vector<std::string> trickyPieces = {
    "\\'e0\\'E1\\'fF\\'Ff",
    "\\'00\\'01\\'09\\'0a\\'0d\\'0D\\'1f\\'20\\'7f",
    "\\'5c\\'7b\\'7d\\'27",
    "\\'/0\\':0\\'@0\\'G0\\'`0\\'g0\\'0/\\'0:\\'0@\\'0G\\'0`\\'0g",
    "\\'e",
    "\\'",
    "\\",
    "\\\\\\{\\}\\~\\_\\-\\*\\'e0",
    "{\\b x}{}{{\\'e0}}",
    "\\par \\line\\tab \\u1040?\\uc0\\u1041 \\ansi",
    "\xE0\xFF\x98\x80\x7F\x7E",
    "a\r\nb\nc\rd",
    "\t\x01\x1F\x20\x1B",
    "z|[]^`@?",
    "x}y{z",
    "\\'e0\\",
    "\\'\\'e0",
};

// Filler of letters and escapes, so that the pieces also meet escapes split across blocks.
std::string filler(size_t length) {
    static const std::string pattern = "ab\\'e0c\\'F1 d\\'ffe";
    std::string text;
    while (text.size() < length)
        text += pattern;
    return text.substr(0, length);
}

// Reads `content` with the vector path on or off, and switches it on again.
Lines readWithTextRuns(bool textRuns, std::string_view content) {
    setTextRunsEnabled(textRuns);
    Lines lines = readPhraseLines(content);
    setTextRunsEnabled(true);
    return lines;
}

class TextPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!textRunsSupported())
            GTEST_SKIP() << "this processor reads byte by byte only";
    }
    void TearDown() override { setTextRunsEnabled(true); }
};

TEST_F(TextPathsTest, bothPaths_readTheSameLines_wherePiecesFall) {
    const std::string headers[] = {std::string(rtfDocumentHeader), "{\\rtf1\\ansi "};
    for (const std::string& header : headers) {
        for (const std::string& piece : trickyPieces) {
            for (size_t place = 0; place < 64; ++place) {
                SCOPED_TRACE(::testing::Message() << header << " | " << piece << " | " << place);
                const std::string before = header + filler(place) + piece;
                const std::string inside = before + filler(40) + "\\par}";
                EXPECT_EQ(readWithTextRuns(true, inside), readWithTextRuns(false, inside));
                // The piece at the very end of a document cut off.
                EXPECT_EQ(readWithTextRuns(true, before), readWithTextRuns(false, before));
            }
        }
    }
}

// decodeTextRun writes for what it takes exactly what the byte path writes for those bytes.
TEST_F(TextPathsTest, textRun_writesWhatTheBytePathWritesForTheBytesItTakes) {
    for (const bool ownDocument : {true, false}) {
        CodePageDecoder decoder(ownDocument);
        const CodePageDecoder::Table& windows1251 = decoder.table(1251);
        for (const std::string& piece : trickyPieces) {
            for (size_t place = 0; place < 64; ++place) {
                SCOPED_TRACE(::testing::Message()
                             << ownDocument << " | " << piece << " | " << place);
                const std::string text = filler(place) + piece + filler(40);
                const char* const start = text.data();
                const char* const stop = start + text.size() - 3;
                std::string runOut(text.size() + 16, '\0');
                const TextRun run = decodeTextRun(start, stop, runOut.data());
                runOut.resize(run.written);

                LineBuffer bytePath;
                const char* const reached =
                    readDocumentText(start, start + run.taken + 3, windows1251, false, bytePath);
                EXPECT_EQ(reached - start, static_cast<std::ptrdiff_t>(run.taken));
                EXPECT_EQ(bytePath.view(), runOut);
            }
        }
    }
}

TEST_F(TextPathsTest, switchedOff_theReaderReadsByteByByte_andOnAgain) {
    EXPECT_TRUE(textRunsInUse());
    setTextRunsEnabled(false);
    EXPECT_FALSE(textRunsInUse());
    setTextRunsEnabled(true);
    EXPECT_TRUE(textRunsInUse());
}

} // namespace
} // namespace quelta::store
