// SPDX-License-Identifier: MIT
#include "StoreTestSupport.h"
#include "store/Cp1251.h"
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"

#include <gtest/gtest.h>

#include <random>

namespace quelta::store {
namespace {

using Lines = std::vector<std::string>;

// Expected lines are written in UTF-8 so they can be read here, and are converted to Windows-1251
// before each comparison.
struct Case {
    const char* name;
    std::string rtf;
    Lines expectedUtf8;
};

// The lines an PhraseLineReader gives when the document arrives `pieceSize` bytes at a time,
// handing back the bytes it did not take with the next piece.
Lines readInPieces(std::string_view rtf, size_t pieceSize) {
    Lines lines;
    PhraseLineReader reader([&lines](std::string_view line) { lines.emplace_back(line); });
    // Holds the bytes the reader left untaken, followed by the newly arrived piece.
    std::string pending;
    size_t next = 0;
    bool last = false;
    while (!last) {
        // The last piece may be short: 10 bytes in pieces of 4 arrive as 4, 4 and 2. An empty
        // document still gets one call with last set.
        const size_t size = std::min(pieceSize, rtf.size() - next);
        pending.append(rtf.substr(next, size));
        next += size;
        last = next == rtf.size();
        // feed gives how many bytes of pending it used; the rest, such as a control word cut at
        // the piece's end, is offered again with the next piece in front of it.
        const size_t taken = reader.feed(pending, last);
        EXPECT_LE(taken, pending.size());
        pending.erase(0, taken);
    }
    EXPECT_EQ(pending, "") << "the last piece is taken whole";
    return lines;
}

// Each case is read whole, and in pieces of every size, so that a control word, escape or
// character cut at any byte is read as it is in one piece.
void expectLines(const Case& c) {
    SCOPED_TRACE(c.name);
    Lines expected;
    for (const auto& line : c.expectedUtf8)
        expected.push_back(utf8ToCp1251(line));
    // The document is read whole, then in every piece size from 1 to its length, so every possible
    // cut is tried.
    EXPECT_EQ(readPhraseLines(c.rtf), expected);
    for (size_t pieceSize = 1; pieceSize <= c.rtf.size(); ++pieceSize)
        EXPECT_EQ(readInPieces(c.rtf, pieceSize), expected) << "in pieces of " << pieceSize;
}

TEST(RtfReaderTest, paragraphs_becomeLines) {
    // "\fs20  two" keeps one of its two spaces, since the first only ends the control word; CR and
    // LF in the source are skipped, but a backslash before them is read as a paragraph mark.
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
    // \~ gives a no-break space and \_ a plain hyphen; escaped control bytes are dropped except
    // tab, and unknown control words go with their numbers, negative ones too.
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
        {"escaped control bytes are dropped", R"({\rtf1 a\'00\'01\'1fb\'09\par})", {"ab\t"}},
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
    // Named tables and \* groups are dropped with everything in them, even \par, and a field keeps
    // only its result. In the raw-bytes picture, \bin6 takes the six bytes "}", "{", two
    // backslashes, LF and "}" as data, so the brace after them is the one that closes the picture.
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

TEST(RtfReaderTest, tableCells_endLines) {
    // \cell ends a line as \par does, even when the cell is empty, and text between the last \cell
    // and \row is kept as a line. Nested cells end lines through \nestcell, while the nested
    // table's property group and the \nonesttables group are dropped.
    const Case cases[] = {
        {"each cell is a line",
         R"({\rtf1\trowd\cellx1000\cellx2000 A\cell B\cell\row after\par})",
         {"A", "B", "after"}},
        {"an empty cell is an empty line",
         R"({\rtf1\trowd\cellx1000\cellx2000 \cell B\cell\row\pard after\par})",
         {"", "B", "after"}},
        {"paragraphs inside a cell",
         R"({\rtf1\trowd\cellx1000 A\par A2\cell\row\trowd\cellx1000 C\cell\row\pard x\par})",
         {"A", "A2", "C", "x"}},
        {"text after the last cell is kept as a line",
         R"({\rtf1\trowd\cellx1000 A\cell tail\row\pard x\par})",
         {"A", "tail", "x"}},
        {"nested table cells",
         R"({\rtf1\trowd\cellx4000\cellx8000\pard\intbl x\par\pard\intbl\itap2 n1\nestcell )"
         R"(n2\nestcell{\*\nesttableprops\trowd\cellx2000\cellx3000\nestrow}{\nonesttables\par})"
         R"(\pard\intbl y\cell B\cell\row\pard after\par})",
         {"x", "n1", "n2", "y", "B", "after"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, breaks_endLines) {
    // A break just after a mark adds no line, so "a\par\page b" gives "a" and "b"; after an empty
    // paragraph that empty line stays. \softline and \softpage end nothing.
    const Case cases[] = {
        {"page break", R"({\rtf1 one\page two\par})", {"one", "two"}},
        {"column break", R"({\rtf1 one\column two\par})", {"one", "two"}},
        {"a break right after a paragraph adds no line",
         R"({\rtf1 a\par\page b\par\sect c\par\column\page d\par})",
         {"a", "b", "c", "d"}},
        {"a break after an empty paragraph keeps it",
         R"({\rtf1 a\par\par\sect b\par})",
         {"a", "", "b"}},
        {"soft breaks are layout only",
         R"({\rtf1 one\softline two\softpage three\par})",
         {"onetwothree"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, starOutsideGroupStart_isIgnored) {
    // \* marks a group to drop only as the group's first token; anywhere else it is ignored and
    // the text is kept. CR LF between the brace and \* is skipped, so that group is still dropped.
    const Case cases[] = {
        {"after another control word", R"({\rtf1{\b\*\cs7 kept text}\par})", {"kept text"}},
        {"after text", R"({\rtf1{a\*\foo b}\par})", {"ab"}},
        {"right after the brace", R"({\rtf1{\*\cs7 dropped}x\par})", {"x"}},
        {"a source line break before it", "{\\rtf1{\r\n\\*\\foo dropped}x\\par}", {"x"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, knownDestinationsWithoutStar_areDropped) {
    // These destinations are dropped by their names, without \*; an object's \result goes with the
    // object, while a field's \fldrslt stays.
    const Case cases[] = {
        {"generator and list", R"({\rtf1{\generator X;}{\list\listname L;}text\par})", {"text"}},
        {"list level text with control bytes",
         R"({\rtf1{\list\listtemplateid1{\listlevel{\leveltext\'01\'00;}{\levelnumbers;}})"
         R"({\listname ;}\listid1}text\par})",
         {"text"}},
        {"list override and revision tables",
         R"({\rtf1{\listoverridetable{\listoverride\ls1}}{\revtbl{Unknown;}}a\par})",
         {"a"}},
        {"document information", R"({\rtf1{\info{\title T}{\company C}}a\par})", {"a"}},
        {"footnote", R"({\rtf1 a{\footnote\pard f\par}b\par})", {"ab"}},
        {"index and contents entries", R"({\rtf1 a{\xe b}{\tc c}{\rxe d}e\par})", {"ae"}},
        {"object with its result",
         R"({\rtf1 a{\object\objemb{\objdata 0102}{\result r}}b\par})",
         {"ab"}},
        {"shape", R"({\rtf1 a{\shp{\shpinst{\sp{\sn x}{\sv y}}}{\shprslt z}}b\par})", {"ab"}},
        {"theme and data store", R"({\rtf1{\themedata 0a0b}{\datastore 0c}a\par})", {"a"}},
        {"field result kept",
         R"({\rtf1{\field{\fldinst HYPERLINK "x"}{\fldrslt link}}\par})",
         {"link"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, hexEscapes_decodeThroughTheirCodePage) {
    // Bytes are read through the code page in force and then put into Windows-1251, so a letter it
    // lacks becomes "?": 0xE9 under \ansicpg1252 gives "?". \ansi alone, no declaration and an
    // unknown code page all read \'cf as "П"; a font's \cpg beats its \fcharset, \fcharset1 means
    // the document's set, a symbol font gives "?" for each letter but keeps spaces, an undefined
    // font number falls back to the document, \plain returns to the \deff font, and a font ends
    // with its group.
    const Case cases[] = {
        {"document code page", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'dcber\par})", {"caf? ?ber"}},
        {"Western letters Windows-1251 has",
         R"({\rtf1\ansi\ansicpg1252 \'ab\'a7\'80\'b0\par})",
         {"«§€°"}},
        {"plain bytes follow the code page too", "{\\rtf1\\ansicpg1252 \xab\xe9\\par}", {"«?"}},
        {"\\ansi alone is the user's code page", R"({\rtf1\ansi \'cf\par})", {"П"}},
        {"no declaration is the user's code page", R"({\rtf1 \'cf\par})", {"П"}},
        {"Mac Roman", R"({\rtf1\mac \'d2x\'d3\par})", {"“x”"}},
        {"PC 437", R"({\rtf1\pc \'ae\'af\par})", {"«»"}},
        {"PC 850", R"({\rtf1\pca \'ae\'af\par})", {"«»"}},
        {"Cyrillic code page of another system", R"({\rtf1\ansicpg20866 \'f0\'d2\par})", {"Пр"}},
        {"a code page the system lacks counts as Windows-1251",
         R"({\rtf1\ansicpg99999 \'cf\par})",
         {"П"}},
        {"font character set inside a Cyrillic document",
         R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 A;}{\f1\fcharset0 B;}})"
         R"(\f0 \'cf {\f1 \'e9\'ab}\'cf\par})",
         {"П ?«П"}},
        {"Cyrillic font inside a Western document",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}})"
         R"(\f1\'cf\f0\'cf\par})",
         {"П?"}},
        {"font code page wins over its character set",
         R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset204\cpg1252 A;}}\f0\'e9\'cf\par})",
         {"??"}},
        {"the default font",
         R"({\rtf1\ansicpg1252\deff1{\fonttbl{\f1\fcharset204 B;}}\'cf\par})",
         {"П"}},
        {"\\plain goes back to the default font",
         R"({\rtf1\deff0{\fonttbl{\f0\fcharset204 A;}{\f1\fcharset0 B;}}\f1\'e9\plain\'e9\par})",
         {"?й"}},
        {"the default character set is the document's",
         R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset1 A;}}\f0\'cf\par})",
         {"П"}},
        {"a symbol font has no letters",
         R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0 ab c\par})",
         {"?? ?"}},
        {"a font undefined in the table uses the document's",
         R"({\rtf1\ansicpg1252{\fonttbl{\f0\fcharset204 A;}}\f7\'e9\par})",
         {"?"}},
        {"the font is scoped to its group",
         R"({\rtf1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\f1{\f0\'e9}\'e9\par})",
         {"?й"}},
        {"Unicode fallback bytes are skipped",
         R"({\rtf1\ansicpg1252\uc1\u1055\'e9\u233\'e9\par})",
         {"П?"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

// Lead and trail bytes of a double-byte code page make one character; Windows-1251 lacks all
// the East Asian ones, so what matters is that a character is one "?" and nothing is lost.
TEST(RtfReaderTest, doubleByteCodePages_joinLeadAndTrail) {
    // A lead byte waits for its trail; a mark, a byte that is no trail or a font change ends it
    // alone as "?". In "\'82\'0d\'82 x" each 0x82 gives "?", the escaped CR is dropped and the
    // space stays. Under UTF-8, characters of 2, 3 and 4 bytes give "П", "€" and "?".
    const Case cases[] = {
        {"Shift JIS pair by escapes", R"({\rtf1\ansicpg932 \'82\'a0x\par})", {"?x"}},
        {"Shift JIS trail as plain text", R"({\rtf1\ansicpg932 \'83Ax\par})", {"?x"}},
        {"Shift JIS single-byte katakana", R"({\rtf1\ansicpg932 \'b1x\par})", {"?x"}},
        {"font character set",
         R"({\rtf1{\fonttbl{\f0\fcharset128 J;}}\f0\'82\'a0\'88\'9f\par})",
         {"??"}},
        {"Big5", R"({\rtf1{\fonttbl{\f0\fcharset136 C;}}\f0\'a4\'40a\par})", {"?a"}},
        {"GB2312 and Hangul", R"({\rtf1\ansicpg936 \'c4\'e3{\ansicpg949 }\par})", {"?"}},
        {"a lead byte cut off by a paragraph mark",
         R"({\rtf1\ansicpg932 a\'82\par b\'82})",
         {"a?", "b?"}},
        {"a lead byte before a byte that is no trail",
         "{\\rtf1\\ansicpg932 \\'82\\'0d\\'82 x\\par}",
         {"?? x"}},
        {"a lead byte before a font change",
         R"({\rtf1{\fonttbl{\f0\fcharset128 J;}{\f1\fcharset204 C;}}\f0\'82\f1\'cf\par})",
         {"?П"}},
        {"UTF-8 as a code page",
         R"({\rtf1\ansicpg65001 \'d0\'9f\'e2\'82\'ac\'f0\'9f\'98\'80\par})",
         {"П€?"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

TEST(RtfReaderTest, codePagesAfterTheThirtySecond_areWindows1251) {
    // Declares code pages 1 to 32; the 33rd declaration, \ansicpg1252, is read as Windows-1251, so
    // \'cf stays the byte 0xCF. Declared alone, \ansicpg1252 reads 0xCF as a letter Windows-1251
    // lacks, giving "?".
    std::string rtf = "{\\rtf1";
    for (int codePage = 1; codePage <= 32; ++codePage) // most of them unknown to the system
        rtf += "\\ansicpg" + std::to_string(codePage);
    EXPECT_EQ(readPhraseLines(rtf + "\\ansicpg1252 \\'cf}"), Lines{"\xCF"});
    EXPECT_EQ(readPhraseLines("{\\rtf1\\ansicpg1252 \\'cf}"), Lines{"?"});
}

TEST(RtfReaderTest, controlCharacters_neverReachALine) {
    const Case cases[] = {
        {"escaped", R"({\rtf1 a\'00\'07\'1fb\par})", {"ab"}},
        {"raw in the source",
         "{\\rtf1 a\x01\x1b\x7f"
         "b\tc\\par}",
         {"a\x7f"
          "b\tc"}},
        {"as Unicode", R"({\rtf1\uc0 a\u0\u1\u31 b\u9 c\par})", {"ab\tc"}},
        {"in another code page", R"({\rtf1\ansicpg1252 a\'01\'09b\par})", {"a\tb"}},
    };
    for (const auto& c : cases)
        expectLines(c);
}

// Letters and escapes are read many bytes at a time; whatever else comes, at whatever place
// among them, is read as it is one byte at a time.
TEST(RtfReaderTest, textAmongLettersAndEscapes_isReadAtAnyPlace) {
    // 0 to 39 letters in front move the bytes that follow to every place within a bulk read.
    // Traced: upper-case \'E1 still decodes, the space after it is text, \'0d is dropped, \'7b and
    // \'5c give "{" and a backslash, and "\'e" with one digit before a backslash gives nothing.
    for (size_t letters = 0; letters < 40; ++letters) {
        SCOPED_TRACE(letters);
        const std::string rtf = "{\\rtf1 " + std::string(letters, 'x') +
                                "\\'e0\\'E1 {\\b \\'e2}\\'09z\\'0dq\\'7b\\\\\\'5c\\'e\\'ff\\par}";
        const Lines expected{std::string(letters, 'x') + "\xE0\xE1 \xE2\tzq{\\\\\xFF"};
        EXPECT_EQ(readPhraseLines(rtf), expected);
        EXPECT_EQ(readInPieces(rtf, 1), expected);
    }
}

TEST(RtfReaderTest, ownDocuments_keepTheirControlCharacters) {
    // After the writer's own header, escaped control bytes are kept rather than dropped; the
    // length 6 is given because the line holds a zero byte.
    const std::string text = std::string(rtfDocumentHeader) + "a\\'00\\'01\\'1f\\'09b\\par\r\n}";
    const Lines expected{std::string("a\0\1\x1f\tb", 6)};
    EXPECT_EQ(readPhraseLines(text), expected);
    EXPECT_EQ(readInPieces(text, 1), expected) << "the header is recognised across pieces";
}

TEST(RtfReaderTest, damagedDocuments_areReadAsFarAsTheyGo) {
    // Lines read before the damage are kept, and a cut escape, backslash or control word at the
    // end gives nothing. A \bin count past the file's end takes the rest, while a negative count
    // takes no bytes, so "b" stays text.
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
    // The header must start at byte 0 and be in lower case; "{\rtf" alone is enough.
    EXPECT_TRUE(isRtfDocument("{\\rtf1\\ansi}"));
    EXPECT_TRUE(isRtfDocument("{\\rtf"));
    EXPECT_FALSE(isRtfDocument(" {\\rtf1}"));
    EXPECT_FALSE(isRtfDocument("{\\RTF1}"));
    EXPECT_FALSE(isRtfDocument("rtf"));
    EXPECT_FALSE(isRtfDocument(""));
}

TEST(RtfWriterTest, everyByteButLineBreaks_survivesWriteAndRead) {
    // Each sample is written and read back whole, and in pieces of 1, 3 and 4096 bytes.
    const Lines samples[] = {
        {test::everyByteButLineBreaks()},
        test::oneLinePerByte(),
        {" leading and trailing spaces ", "  "},
        {"a", ""},
        {""},
        {},
    };
    for (const auto& lines : samples) {
        const std::string rtf = writeRtfDocument(lines);
        EXPECT_EQ(readPhraseLines(rtf), lines);
        for (const size_t pieceSize : {1, 3, 4096})
            EXPECT_EQ(readInPieces(rtf, pieceSize), lines) << "in pieces of " << pieceSize;
    }
}

// Where each line's paragraph ends in `document`, found by reading it.
std::vector<size_t> paragraphEnds(std::string_view document) {
    std::vector<size_t> ends;
    // The search begins after the header so nothing in it counts; each end is the offset just past
    // the 6 bytes of "\par\r\n", so a body "a\par\r\n" starting at offset h ends at h + 7.
    const size_t bodyStart = rtfDocumentHeader.size();
    for (size_t at = bodyStart; (at = document.find("\\par\r\n", at)) != std::string::npos;)
        ends.push_back(at += 6);
    return ends;
}

// A save writes its document over the bytes of the one before, which may be longer or shorter
// and need not be a document at all.
TEST(RtfWriterTest, documentWrittenOverAnother_isTheDocumentAlone) {
    // A Windows-1251 line, a 5000-tab line that grows long once escaped, and an empty last line.
    const Lines lines = {"\xCF\xF0\xE8\xE2\xE5\xF2", std::string(5000, '\t'), ""};
    const std::string document = writeRtfDocument(lines);
    const size_t n = document.size();
    struct Before {
        std::string bytes;
        size_t room;
        size_t sameLines; // claimed, though nothing of it is true
    };
    // Earlier contents that are empty, shorter, longer or nearly the same length, some with spare
    // capacity; the last claims two unchanged lines over bytes that hold no line ends.
    const Before befores[] = {
        {"", 0, 0},
        {"x", 0, 0},
        {std::string(2 * n, 'z'), 0, 0},
        {std::string(n - 1, 'z'), 0, 0},
        {"short", 3 * n, 0},                  // room enough, few bytes
        {std::string(n - 1, 'z'), n + 10, 0}, // a document a little longer than the last
        {"no line ends to keep", 0, 2},
    };
    for (const Before& before : befores) {
        WrittenDocument out;
        // Reserving before assigning lets the buffer hold more room than bytes.
        out.bytes.reserve(before.room);
        out.bytes = before.bytes;
        writeRtfDocumentInto(lines, out, before.sameLines);
        EXPECT_EQ(out.bytes, document) << "over " << before.bytes.size() << " bytes";
        // lineEnds must list where each paragraph ends in the new bytes, whatever was there
        // before.
        EXPECT_EQ(out.lineEnds, paragraphEnds(document));
    }
}

// Saves of a list changed at random places, each written over the document before and keeping
// the bytes of the lines before the first change, give the documents a fresh write gives.
TEST(RtfWriterTest, documentKeepingTheSameFirstLines_isTheDocumentOfTheNewLines) {
    // A fixed seed makes every run apply the same changes.
    std::mt19937 random(20261216);
    // pick(bound) gives a whole number from 0 to bound inclusive.
    const auto pick = [&random](size_t bound) {
        return std::uniform_int_distribution<size_t>(0, bound)(random);
    };
    const auto someLine = [&]() {
        std::string line(pick(60), ' ');
        for (char& c : line)
            c = static_cast<char>(pick(1) ? 0xC0 + pick(63) : pick(255)); // Cyrillic or any byte
        return line;
    };
    Lines lines;
    WrittenDocument document;
    for (int save = 0; save < 400; ++save) {
        const Lines before = lines;
        // pick(5) gives 0 to 5, so appending (0 or 1) is twice as likely as each other change, and
        // 5 replaces the whole list.
        switch (pick(5)) {
        case 0: // a line learned at the end
        case 1:
            lines.push_back(someLine());
            break;
        case 2: // a record answered anew
            if (!lines.empty())
                lines[pick(lines.size() - 1)] += someLine();
            break;
        case 3: // a phrase forgotten
            if (!lines.empty())
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size() - 1)));
            break;
        case 4: // a line put in somewhere
            // The place may also be the end, so this works on an empty list too.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())),
                         someLine());
            break;
        default: // many lines at once, or none
            // Up to 3000 copies of a single line, or an empty list.
            lines = pick(1) ? Lines(pick(3000), someLine()) : Lines{};
            break;
        }
        // same is the length of the common start: from {a, b, c} to {a, x, c} it is 1.
        size_t same = 0;
        while (same < before.size() && same < lines.size() && before[same] == lines[same])
            ++same;
        // The same document is reused, so each save writes over the last save's bytes and line
        // ends.
        writeRtfDocumentInto(lines, document, same);
        const std::string expected = writeRtfDocument(lines);
        // ASSERT stops at the first save that differs, reporting its number and how many lines
        // were kept.
        ASSERT_EQ(document.bytes, expected) << "save " << save << ", " << same << " lines kept";
        ASSERT_EQ(document.lineEnds, paragraphEnds(expected));
    }
}

TEST(RtfWriterTest, document_declaresWindows1251AndUsesOnlyAscii) {
    // Bytes of 0x80 and up are written as lower-case \' escapes and braces get a backslash, so
    // every byte of the document stays below 0x80.
    const std::string rtf = writeRtfDocument({"\xCF\xF0\xE8\xE2\xE5\xF2", "{x}"}); // Привет
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_NE(rtf.find("\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\{x\\}\\par"), std::string::npos);
    for (const char c : rtf)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80);
}

} // namespace
} // namespace quelta::store
