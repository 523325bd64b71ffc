// SPDX-License-Identifier: MIT
#include "StoreTestSupport.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"
#include "store/format/RtfWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <unistd.h>

namespace quelta::store {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Tests of reading phrase files; the fixture's folder `dir` already holds a Base subfolder, since
// the tests write into it and rename it without creating it.
class PhraseFileLoadTest : public test::BaseFolderTest {
protected:
    // Gives the text errorOf reports for the failure of load, so each test compares the exact
    // message, which names the path as it was asked for.
    std::string loadError(const std::string& path) {
        return errorOf([&] { load(path); });
    }
};

TEST_F(PhraseFileLoadTest, phraseFilePath_isBaseAndTheName) {
    // A bare name goes under the Base folder with its spelling left as given.
    EXPECT_EQ(phraseFilePath("X.Dat"), "Base/X.Dat");
}

TEST_F(PhraseFileLoadTest, plainText_givesItsLines) {
    struct Case {
        const char* name;
        std::string content;
        Lines lines;
    };
    // A line break ends a line without starting a new one, so "a\r\nb\r\n" gives two lines, "\r\n"
    // alone gives one empty line and an empty file gives none; a lone CR counts as a break too.
    // Bytes are kept as they are, and RTF is recognised only when its header begins at the very
    // first byte.
    const Case cases[] = {
        {"ending in CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"ending in LF", "a\nb\n", {"a", "b"}},
        {"ending in nothing", "a\r\nb", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"only CR LF", "\r\n", {""}},
        {"empty file", "", {}},
        {"empty line before the end", "a\r\n\r\n", {"a", ""}},
        {"Windows-1251 bytes as they are",
         "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\x98\xFF", // Привет
         {"\xCF\xF0\xE8\xE2\xE5\xF2", "\x98\xFF"}},
        {"RTF code not at the very start is text", " {\\rtf1 a\\par}", {" {\\rtf1 a\\par}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so each load sees only that case's content.
        test::writeFile(dir / "Base/W1.Dat", c.content);
        EXPECT_EQ(load("Base/W1.Dat"), c.lines);
    }
}

// Reading line by line, as a program that reads a file once does, gives what a load gives
// however the file falls into the pieces it is read in.
TEST_F(PhraseFileLoadTest, lineByLine_givesWhatALoadGives) {
    // Each line holds Windows-1251 bytes, braces, a tab and a backslash, so the RTF form has to
    // escape them, and 20000 lines make both forms far longer than one read piece.
    Lines many;
    std::string plain;
    for (int i = 0; i < 20000; ++i) {
        many.push_back("\xCF\xF0\xE8\xE2\xE5\xF2 {" + std::to_string(i) + "}\t\\"); // Привет
        plain += many.back() + "\r\n";
    }
    struct Case {
        const char* name;
        std::string content;
        Lines lines;
    };
    // The 600000-letter control word and the 400000 raw bytes after \bin400000, all closing braces
    // that must not close any group, each stretch past a piece's end; "{\rt" is too short to be
    // the RTF header, so it stays one plain line.
    const Case cases[] = {
        {"RTF over many pieces", writeRtfDocument(many), many},
        {"a control word longer than a piece",
         "{\\rtf1 a\\par\\" + std::string(600000, 'x') + "12 b\\par}",
         {"a", "b"}},
        {"raw bytes over a piece's end",
         "{\\rtf1 a\\par\\bin400000 " + std::string(400000, '}') + "b\\par}",
         {"a", "b"}},
        {"plain text over many pieces", plain, many},
        {"plain text that begins as RTF does", "{\\rt", {"{\\rt"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(dir / "Base/W1.Dat", c.content);
        Lines lines;
        // The file is asked for as "w1.dat" though it was written as "W1.Dat", so the line reader
        // matches names without regard to case as load does; relative paths are taken from
        // dir.path().
        forEachPhraseFileLine(
            "Base/w1.dat", [&lines](std::string_view line) { lines.emplace_back(line); },
            dir.path());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(load("Base/W1.Dat"), c.lines);
    }
    // A missing file fails a one-time read the same way as a load, with the path as given in the
    // message.
    EXPECT_EQ(errorOf([&] { test::readLinesOnce("Base/None.Dat", dir.path()); }),
              "Cannot open file Base/None.Dat");
}

// Reading line by line also tells how the file ended, so that a file cut off can be told; the
// lines are read as far as they go either way.
TEST_F(PhraseFileLoadTest, lineByLine_tellsWhetherTheFileWasCutOff) {
    // The writer's own two-line document; the cut cases are taken from it.
    const std::string whole = writeRtfDocument({"a", "b"});
    struct Case {
        const char* name;
        std::string content;
        // unclosedDocument tells that the outer RTF group never closed; unendedLine tells that the
        // last line had text that no mark had yet ended.
        bool unclosedDocument;
        bool unendedLine;
    };
    // A cut right after a mark leaves the document open but no line pending, as does a cut in
    // "\pa", since an unfinished control word is not a mark; a stray closing brace ends the
    // document early, so the bytes after it set neither flag; plain text is never unclosed.
    const Case cases[] = {
        {"our own document", whole, false, false},
        {"cut right after a paragraph mark", whole.substr(0, whole.rfind('}')), true, false},
        {"cut inside a line", "{\\rtf1 a\\par b", true, true},
        {"cut inside an escape", "{\\rtf1 a\\par b\\'e", true, true},
        {"cut inside a control word after a mark", "{\\rtf1 a\\par\\pa", true, false},
        {"cut inside a skipped group after text", "{\\rtf1 a{\\*\\x y", true, true},
        {"closed, its last line without a mark", "{\\rtf1 a\\par b}", false, false},
        {"closed early by a stray brace", "{\\rtf1 a\\par}} b", false, false},
        {"plain text ending in a line break", "a\r\nb\r\n", false, false},
        {"plain text ending inside a line", "a\r\nb", false, true},
        {"empty file", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(dir / "Base/W1.Dat", c.content);
        Lines lines;
        const DocumentEnd end = forEachPhraseFileLine(
            "Base/W1.Dat", [&lines](std::string_view line) { lines.emplace_back(line); },
            dir.path());
        EXPECT_EQ(end.unclosedDocument, c.unclosedDocument);
        EXPECT_EQ(end.unendedLine, c.unendedLine);
        // Whatever the ending, the lines handed over equal a full load, so a cut file still gives
        // everything it holds.
        EXPECT_EQ(lines, load("Base/W1.Dat"));
    }
}

TEST_F(PhraseFileLoadTest, rtfContent_isReadAsRtf) {
    // The font table group is dropped, and \'e0 gives the single byte 0xE0.
    test::writeFile(dir / "Base/W1.Dat", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\'e0\\par b\\par}");
    EXPECT_EQ(load("Base/W1.Dat"), (Lines{"\xE0", "b"}));
}

TEST_F(PhraseFileLoadTest, names_matchWithoutRegardToCase) {
    // With folder and file both in lower case, every spelling tried differs from the real name
    // somewhere.
    fs::rename(dir / "Base", dir / "base");
    test::writeFile(dir / "base/Words.dat", "k^a;\n");
    for (const char* path :
         {"Base/Words.Dat", "Base/WORDS.DAT", "BASE/words.dat", "base/Words.dat"})
        EXPECT_EQ(load(path), Lines{"k^a;"}) << path;
}

TEST_F(PhraseFileLoadTest, exactName_winsOverOtherSpellings) {
    // Three files whose names differ only in case, so the content shows which one was chosen.
    test::writeFile(dir / "Base/WORDS.DAT", "upper\n");
    test::writeFile(dir / "Base/Words.Dat", "exact\n");
    test::writeFile(dir / "Base/words.dat", "lower\n");
    EXPECT_EQ(load("Base/Words.Dat"), Lines{"exact"});
    EXPECT_EQ(load("Base/words.dat"), Lines{"lower"});
}

TEST_F(PhraseFileLoadTest, withoutExactName_theSmallestSpellingWins) {
    test::writeFile(dir / "Base/words.dat", "lower\n");
    test::writeFile(dir / "Base/WORDS.DAT", "upper\n");
    EXPECT_EQ(load("Base/Words.Dat"), Lines{"upper"}); // "WORDS.DAT" < "words.dat" in byte order
}

TEST_F(PhraseFileLoadTest, relativePath_isTakenFromTheWorkingDirectory) {
    test::writeFile(dir / "Base/Pause.Dat", "p\n");
    const fs::path before = fs::current_path();
    // The working directory is changed for the call, because loadPhraseFile here is given no
    // folder to take the relative path from.
    fs::current_path(dir.path());
    Lines lines;
    EXPECT_NO_THROW(lines = loadPhraseFile("base/pause.dat"));
    // Put back before the check; EXPECT_NO_THROW does not leave the test, so this line runs even
    // when the load throws.
    fs::current_path(before);
    EXPECT_EQ(lines, Lines{"p"});
}

TEST_F(PhraseFileLoadTest, unopenableFile_failsWithCannotOpen) {
    // A folder with a file's name exists but cannot be opened as a file.
    fs::create_directory(dir / "Base/Folder.Dat");
    // A missing file, a folder, and a file in a missing folder all fail with the same message.
    EXPECT_EQ(loadError("Base/Pause.Dat"), "Cannot open file Base/Pause.Dat");
    EXPECT_EQ(loadError("Base/Folder.Dat"), "Cannot open file Base/Folder.Dat");
    EXPECT_EQ(loadError("Other/Pause.Dat"), "Cannot open file Other/Pause.Dat");
    if (::geteuid() != 0) { // root reads any file
        test::writeFile(dir / "Base/Secret.Dat", "s\n");
        // All permission bits are removed, so an ordinary user cannot open the file.
        fs::permissions(dir / "Base/Secret.Dat", fs::perms::none);
        EXPECT_EQ(loadError("Base/Secret.Dat"), "Cannot open file Base/Secret.Dat");
    }
}

} // namespace
} // namespace quelta::store
