// SPDX-License-Identifier: MIT
#include "store/ParsedFileCache.h"

#include "StoreTestSupport.h"
#include "store/PhraseFile.h"
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace quelta::store {
namespace {

using Lines = std::vector<std::string>;

class ParsedFileCacheTest : public test::BaseFolderTest {
protected:
    ParsedFileCacheTest() { forgetParsedFiles(); }
    ~ParsedFileCacheTest() override { forgetParsedFiles(); }

    // Loads `path` and checks that the lines are those a fresh parse of the file gives.
    Lines loadAndCompare(const std::string& path) {
        const Lines lines = load(path);
        EXPECT_EQ(lines, readPhraseLines(test::readFile(dir / path)));
        return lines;
    }
};

// How many lines a plain text of CR LF ends holds.
std::size_t splitLines(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++count;
    return count;
}

// Plain lines long enough to span several chunks of the comparison.
std::string manyLines(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "line " + std::to_string(i) + " \xCF\xF0\xE8\xE2\xE5\xF2\r\n";
    return text;
}

TEST_F(ParsedFileCacheTest, loadOfUnchangedBytes_reusesTheLinesParsedBefore) {
    test::writeFile(dir / "Base/W1.Dat", "a\r\nb\r\n");
    EXPECT_EQ(load("Base/W1.Dat"), (Lines{"a", "b"}));
    const std::size_t before = parsedFileReuses();
    EXPECT_EQ(load("Base/W1.Dat"), (Lines{"a", "b"}));
    EXPECT_EQ(parsedFileReuses(), before + 1);
}

TEST_F(ParsedFileCacheTest, loadAfterOwnSave_reusesTheSavedLines) {
    const Lines lines{"first", "\xC2\xF2\xEE\xF0\xE0\xFF", "", "{braces} and \\ back\tslash"};
    save("Base/Words.Dat", lines);
    const std::size_t before = parsedFileReuses();
    EXPECT_EQ(loadAndCompare("Base/Words.Dat"), lines);
    EXPECT_EQ(parsedFileReuses(), before + 1);
}

// Whatever was saved, the lines a cached load gives are those a fresh parse of the file gives.
TEST_F(ParsedFileCacheTest, loadAfterSave_givesWhatAFreshParseGives) {
    const Lines cases[] = {
        {},
        {""},
        {"", ""},
        {"a", ""},
        {std::string("nul\0inside", 10)},
        {test::everyByteButLineBreaks()},
        test::oneLinePerByte(),
        {"a\r\nb", "c"}, // line breaks inside a line do not read back as they are
        {"lone\rCR", "lone\nLF"},
    };
    for (const Lines& lines : cases) {
        SCOPED_TRACE(::testing::PrintToString(lines));
        save("Base/Words.Dat", lines);
        loadAndCompare("Base/Words.Dat");
        loadAndCompare("Base/Words.Dat"); // the second from what the first kept
    }
}

// A save keeps the bytes of the lines before the first change from the save before; the file is
// always the document of all its lines.
TEST_F(ParsedFileCacheTest, saveAfterSave_writesTheWholeDocumentOfTheNewLines) {
    Lines lines{"first", "\xC2\xF2\xEE\xF0\xE0\xFF", "KEY^answer;"};
    const auto expectSaved = [&] {
        save("Base/Words.Dat", lines);
        EXPECT_EQ(test::readFile(dir / "Base/Words.Dat"), writeRtfDocument(lines));
        EXPECT_EQ(loadAndCompare("Base/Words.Dat"), lines);
    };
    expectSaved();
    lines.push_back("NEW^line;");
    expectSaved();
    lines[1] += " changed";
    expectSaved();
    lines.erase(lines.begin());
    expectSaved();
    lines.clear();
    expectSaved();
}

// After another program wrote the file and a load read it, the bytes kept are that program's:
// the next save writes every line anew, even those that read the same.
TEST_F(ParsedFileCacheTest, saveAfterAnotherProgramsChange_writesTheWholeDocument) {
    save("Base/Words.Dat", {"k1", "k2", "k3"});
    // Longer than the saved document, so that none of its places is out of reach.
    test::writeFile(dir / "Base/Words.Dat",
                    "{\\rtf1 k1\\par k2\\par zz\\par{\\*\\notes " + std::string(1000, '~') + "}}");
    EXPECT_EQ(loadAndCompare("Base/Words.Dat"), (Lines{"k1", "k2", "zz"}));
    const Lines lines{"k1", "k2", "zz", "new"};
    save("Base/Words.Dat", lines);
    EXPECT_EQ(test::readFile(dir / "Base/Words.Dat"), writeRtfDocument(lines));
}

// Another program changes one byte of the file, keeping its size: the next load sees it.
TEST_F(ParsedFileCacheTest, oneByteChangedByAnotherProgram_isSeenAtTheNextLoad) {
    const std::string original = manyLines(600'000); // several chunks of the comparison
    struct Case {
        const char* name;
        std::size_t position;
    };
    const Case cases[] = {
        {"first byte", 0},
        {"middle byte", original.size() / 2},
        {"first byte of the second chunk", std::size_t{1} << 18},
        {"last byte of the first chunk", (std::size_t{1} << 18) - 1},
        {"last byte", original.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(dir / "Base/W2.Dat", original);
        const Lines before = loadAndCompare("Base/W2.Dat");
        std::string changed = original;
        changed[c.position] = changed[c.position] == 'x' ? 'y' : 'x';
        test::writeFile(dir / "Base/W2.Dat", changed);
        const Lines after = loadAndCompare("Base/W2.Dat");
        EXPECT_NE(after, before);
    }
}

// After another program changed a file, every later load gives the new lines: the first parses
// them, the next ones reuse what the first kept, which must be the new lines, not the old.
TEST_F(ParsedFileCacheTest, fileChangedByAnotherProgram_givesTheNewLinesAtEveryLoadAfter) {
    const std::string contents[] = {"a\r\nb\r\n", "a\r\nc\r\n", "longer\r\nnow\r\n"};
    save("Base/W1.Dat", {"saved", "lines"});
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        test::writeFile(dir / "Base/W1.Dat", content);
        const Lines expected = readPhraseLines(content);
        EXPECT_EQ(load("Base/W1.Dat"), expected);
        const std::size_t before = parsedFileReuses();
        EXPECT_EQ(load("Base/W1.Dat"), expected);
        EXPECT_EQ(load("Base/W1.Dat"), expected);
        EXPECT_EQ(parsedFileReuses(), before + 2);
    }
}

// The cache keeps the eight files used last: a ninth pushes out the one used longest ago.
TEST_F(ParsedFileCacheTest, cache_keepsTheEightFilesUsedLast) {
    const auto name = [](int i) {
        return "Base/F" + std::to_string(i) + ".Dat";
    };
    for (int i = 1; i <= 9; ++i) {
        test::writeFile(dir / name(i), "line of " + std::to_string(i) + "\r\n");
        load(name(i));
    }
    // The last eight, newest first, so that none of them pushes out another.
    for (int i = 9; i >= 2; --i) {
        const std::size_t before = parsedFileReuses();
        EXPECT_EQ(load(name(i)), Lines{"line of " + std::to_string(i)});
        EXPECT_EQ(parsedFileReuses(), before + 1) << name(i) << " was kept";
    }
    const std::size_t before = parsedFileReuses();
    EXPECT_EQ(load(name(1)), Lines{"line of 1"});
    EXPECT_EQ(parsedFileReuses(), before) << name(1) << " was pushed out and parsed again";
}

TEST_F(ParsedFileCacheTest, byteChangedInSavedDocument_isSeenAtTheNextLoad) {
    save("Base/Words.Dat", {"header", "KEY.^answer;"});
    std::string bytes = test::readFile(dir / "Base/Words.Dat");
    const std::size_t position = bytes.find("answer");
    ASSERT_NE(position, std::string::npos);
    bytes[position] = 'A';
    test::writeFile(dir / "Base/Words.Dat", bytes);
    EXPECT_EQ(loadAndCompare("Base/Words.Dat"), (Lines{"header", "KEY.^Answer;"}));
}

TEST_F(ParsedFileCacheTest, fileGrownOrShrunkByAnotherProgram_isSeenAtTheNextLoad) {
    const std::string original = "a\r\nb\r\nc";
    const std::string contents[] = {original + "d", original.substr(0, original.size() - 1), ""};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        test::writeFile(dir / "Base/X.Dat", original);
        loadAndCompare("Base/X.Dat");
        test::writeFile(dir / "Base/X.Dat", content);
        loadAndCompare("Base/X.Dat");
    }
}

TEST_F(ParsedFileCacheTest, fileRemovedAfterALoad_failsToOpen) {
    test::writeFile(dir / "Base/X.Dat", "a\r\n");
    load("Base/X.Dat");
    std::filesystem::remove(dir / "Base/X.Dat");
    EXPECT_EQ(errorOf([&] { load("Base/X.Dat"); }), "Cannot open file Base/X.Dat");
}

// Loading into lines held before gives the file's lines alone, whether they were fewer or more,
// from a parse or from lines kept.
TEST_F(ParsedFileCacheTest, loadIntoHeldLines_givesExactlyTheFilesLines) {
    const Lines few{"a"};
    const Lines many{"first line, longer than the short string buffer", "b", "", "d", "e"};
    for (const Lines& held : {few, many}) {
        for (const Lines& file : {few, many}) {
            for (const bool keptBefore : {false, true}) {
                forgetParsedFiles();
                save("Base/W1.Dat", file);
                if (!keptBefore)
                    forgetParsedFiles();
                Lines lines = held;
                loadPhraseFile("Base/W1.Dat", lines, dir.path());
                EXPECT_EQ(lines, file);
            }
        }
    }
}

TEST_F(ParsedFileCacheTest, failedLoadIntoHeldLines_leavesThem) {
    Lines lines{"kept"};
    EXPECT_EQ(errorOf([&] { loadPhraseFile("Base/None.Dat", lines, dir.path()); }),
              "Cannot open file Base/None.Dat");
    EXPECT_EQ(lines, Lines{"kept"});
}

// A kept file replaced by another program with content of another size, large enough for the
// buffer to be taken anew, or with the same size and a byte changed at its far end.
TEST_F(ParsedFileCacheTest, keptFileReplacedByLargerOrSmallerContent_givesTheNewLines) {
    const std::string small = manyLines(100'000);
    const std::string large = manyLines(6'000'000);
    std::string changed = large;
    changed[large.size() - 3] = 'z';
    const std::string& largeChangedAtEnd = changed;
    for (const std::string* content : {&small, &large, &largeChangedAtEnd, &small, &large}) {
        test::writeFile(dir / "Base/W2.Dat", *content);
        EXPECT_EQ(loadAndCompare("Base/W2.Dat").size(), splitLines(*content));
    }
}

// A load for a program that reads the file once gives the same lines and keeps nothing, so the
// next load parses again.
TEST_F(ParsedFileCacheTest, loadOnce_givesTheLinesAndKeepsNothing) {
    test::writeFile(dir / "Base/W1.Dat", "a\r\n\xC0\r\n");
    EXPECT_EQ(test::readLinesOnce("Base/w1.dat", dir.path()), (Lines{"a", "\xC0"}));
    const std::size_t before = parsedFileReuses();
    EXPECT_EQ(load("Base/W1.Dat"), (Lines{"a", "\xC0"}));
    EXPECT_EQ(parsedFileReuses(), before);
    EXPECT_EQ(errorOf([&] { test::readLinesOnce("Base/None.Dat", dir.path()); }),
              "Cannot open file Base/None.Dat");
}

// Files of the same name in different folders are told apart.
TEST_F(ParsedFileCacheTest, sameNameInAnotherFolder_givesItsOwnLines) {
    test::TempFolder other;
    std::filesystem::create_directory(other / "Base");
    test::writeFile(dir / "Base/X.Dat", "here\r\n");
    test::writeFile(other / "Base/X.Dat", "there\r\n");
    EXPECT_EQ(loadPhraseFile("Base/X.Dat", dir.path()), Lines{"here"});
    EXPECT_EQ(loadPhraseFile("Base/X.Dat", other.path()), Lines{"there"});
    EXPECT_EQ(loadPhraseFile("Base/X.Dat", dir.path()), Lines{"here"});
}

} // namespace
} // namespace quelta::store
