#include "store/RtfReader.h"

#include "StoreTestSupport.h"
#include "store/Cp1251.h"
#include "store/RtfWriter.h"

#include <gtest/gtest.h>

namespace quelta::store {
namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    std::string rtf;
    Lines expectedUtf8;
};

void expectLines(const Case& c) {
    SCOPED_TRACE(c.name);
    Lines expected;
    for (const auto& line : c.expectedUtf8)
        expected.push_back(utf8ToCp1251(line));
    EXPECT_EQ(readRtfLines(c.rtf), expected);
}

TEST(RtfReaderTest, paragraphs_becomeLines) {
    const Case cases[] = {
        {"each \\par ends a line", R"({\rtf1 a\par b\par})", {"a", "b"}},
        {"text after the last mark is a line", R"({\rtf1 a\par b})", {"a", "b"}},
        {"an empty last paragraph is kept", R"({\rtf1 a\par\par})", {"a", ""}},
        {"one empty paragraph", R"({\rtf1\par})", {""}},
        {"no paragraph at all", R"({\rtf1\ansi})", {}},
        {"CR and LF in the source are not text",
         "{\\rtf1 a\r\nb\\par\r\n\r\nc\\par\n}",
         {"ab", "c"}},
        {"backslash before a source line break is a mark",
         "{\\rtf1 a\\\r\nb\\\nc}",
         {"a", "b", "c"}},
        {"\\sect ends a paragraph", R"({\rtf1 a\sect b})", {"a", "b"}},
        {"\\line ends a line", R"({\rtf1 a\line b\par})", {"a", "b"}},
        {"paragraphs in their own groups",
         "{\\rtf1{\\pard a\\par}\n{\\pard b\\par}\n}",
         {"a", "b"}},
        {"space after a control word is its delimiter",
         R"({\rtf1\pard\f0\fs20  two\par})",
         {" two"}},
        {"other delimiters stay text", R"({\rtf1\b1;x\b0-y\par})", {";x-y"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, escapesAndSymbols_giveTheirCharacters) {
    const Case cases[] = {
        {"hex escapes are Windows-1251", R"({\rtf1 \'cf\'F0\'e8\'e2\'e5\'f2\par})", {"Привет"}},
        {"braces and backslash", R"({\rtf1 \{x\}\\\par})", {"{x}\\"}},
        {"tab", R"({\rtf1 a\tab b\par})", {"a\tb"}},
        {"no-break space", R"({\rtf1 a\~b\par})", {"a\u00A0b"}},
        {"optional hyphen is dropped", R"({\rtf1 ab\-cd\par})", {"abcd"}},
        {"non-breaking hyphen", R"({\rtf1 a\_b\par})", {"a-b"}},
        {"typographic words",
         R"({\rtf1 \lquote a\rquote \ldblquote b\rdblquote \emdash\endash\bullet\par})",
         {"‘a’“b”—–•"}},
        {"escaped CR and LF are not text", R"({\rtf1 a\'0d\'0ab\par})", {"ab"}},
        {"escaped control bytes stay", R"({\rtf1 a\'00\'01b\par})", {std::string("a\0\1b", 4)}},
        {"unknown control words are dropped", R"({\rtf1\foo12 a\bar-3 b\par})", {"ab"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, unicodeCharacters_becomeWindows1251OrAQuestionMark) {
    const Case cases[] = {
        {"default fallback of one character", R"({\rtf1 \u1055?\u1088?\par})", {"Пр"}},
        {"fallback given as hex escape", R"({\rtf1\uc1 \u1055\'cf\u8364\'88\par})", {"П€"}},
        {"\\uc0 has no fallback", R"({\rtf1\uc0 \u1055\u1088 x\par})", {"Прx"}},
        {"\\uc2 skips two", R"({\rtf1\uc2 \u1055??x\par})", {"Пx"}},
        {"\\uc counts a hex escape and a control word as one",
         R"({\rtf1\uc2\u1055\'3f\tab x\par})",
         {"Пx"}},
        {"\\uc is scoped to its group", R"({\rtf1{\uc3 \u1055???}\u1088?x\par})", {"Прx"}},
        {"a brace ends the fallback", R"({\rtf1\uc5 {\u1055?}x\par})", {"Пx"}},
        {"negative numbers are above 32767", R"({\rtf1 \u-3913?\par})", {"?"}},
        {"missing character becomes ?", R"({\rtf1 \u10003?a\par})", {"?a"}},
        {"a surrogate pair is one character", R"({\rtf1 \u-10179?\u-8704?b\par})", {"?b"}},
        {"0x98 passes through", R"({\rtf1 \u152?\par})", {"\u0098"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, destinationsAndTables_areDropped) {
    const Case cases[] = {
        {"font table and colour table",
         R"({\rtf1{\fonttbl{\f0\fswiss\fcharset204 Arial;}}{\colortbl;\red255\green0\blue0;}a\par})",
         {"a"}},
        {"style sheet and info",
         R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}a\par})",
         {"a"}},
        {"ignorable destinations, known or not",
         R"({\rtf1{\*\generator Writer;}{\*\unknownthing x\par y}a{\*\bkmkstart b}\par})",
         {"a"}},
        {"field instruction dropped, result kept",
         R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}\par})",
         {"link"}},
        {"unstarred field instruction", R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 7}}\par})", {"7"}},
        {"list numbering text", R"({\rtf1{\pntext\f0 1.\tab}{\*\pn\pnlvlbody}a\par})", {"a"}},
        {"picture in hex", R"({\rtf1 a{\pict\wmetafile8\picw10 0a0b0c\par}b\par})", {"ab"}},
        {"picture with raw bytes", "{\\rtf1 a{\\pict\\bin6 }{\\\\\n}}b\\par}", {"ab"}},
        {"header and footer", R"({\rtf1{\header h\par}{\footer f\par}a\par})", {"a"}},
        {"text after the document's group is not read", R"({\rtf1 a\par}b\par)", {"a"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, damagedDocuments_areReadAsFarAsTheyGo) {
    const Case cases[] = {
        {"missing closing brace", R"({\rtf1 a\par b)", {"a", "b"}},
        {"unclosed inner groups", R"({\rtf1 a\par{\b b\par{\i c)", {"a", "b", "c"}},
        {"early closing brace ends the document", R"({\rtf1 a\par}} b\par})", {"a"}},
        {"truncated hex escape at the end", R"({\rtf1 a\'c)", {"a"}},
        {"hex escape without digits", R"({\rtf1 a\'zb\par})", {"azb"}},
        {"backslash at the end", "{\\rtf1 a\\", {"a"}},
        {"control word cut at the end", R"({\rtf1 a\pa)", {"a"}},
        {"\\bin longer than the file", R"({\rtf1 a\par\bin999999999999999999 xyz)", {"a"}},
        {"negative \\bin", R"({\rtf1 a\bin-5 b\par})", {"ab"}},
        {"unclosed destination", R"({\rtf1 a\par{\fonttbl{\f0 Arial;})", {"a"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, header_isRecognisedOnlyAtTheStart) {
    EXPECT_TRUE(isRtfDocument("{\\rtf1\\ansi}"));
    EXPECT_TRUE(isRtfDocument("{\\rtf"));
    EXPECT_FALSE(isRtfDocument(" {\\rtf1}"));
    EXPECT_FALSE(isRtfDocument("{\\RTF1}"));
    EXPECT_FALSE(isRtfDocument("rtf"));
    EXPECT_FALSE(isRtfDocument(""));
}

TEST(RtfWriterTest, everyByteButLineBreaks_survivesWriteAndRead) {
    const Lines samples[] = {
        {test::everyByteButLineBreaks()},
        test::oneLinePerByte(),
        {" leading and trailing spaces ", "  "},
        {"a", ""},
        {""},
        {},
    };
    for (const auto& lines : samples)
        EXPECT_EQ(readRtfLines(writeRtfDocument(lines)), lines);
}

TEST(RtfWriterTest, document_declaresWindows1251AndUsesOnlyAscii) {
    const std::string rtf = writeRtfDocument({"\xCF\xF0\xE8\xE2\xE5\xF2", "{x}"}); // Привет
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_NE(rtf.find("\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\{x\\}\\par"), std::string::npos);
    for (const char c : rtf)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80);
}

} // namespace
} // namespace quelta::store
