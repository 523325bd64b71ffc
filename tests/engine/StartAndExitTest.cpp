// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"
#include "store/FileError.h"

#include <gtest/gtest.h>

namespace quelta::engine {

using quelta::store::FileError;
using quelta::store::phraseFilePath;
namespace {

using test::cannotCreate;
using test::cannotOpen;
using test::cp;
using test::cpLines;
using test::DialogueTest;
using Lines = std::vector<std::string>;

// Left margin of the three banner lines of each block, which are the underscores, the date and
// time, and the tildes.
const std::string indent(22, ' ');

// Builds the lines one exit appends for a given learned count, with the transcript placed between
// the count line and the closing row of 53 "=" signs. An empty transcript leaves the count line
// directly above that row, 7 lines in all.
Lines expectedBlock(int learned, const Lines& transcript) {
    Lines block{"",
                std::string(80, '-'),
                indent + std::string(30, '_'),
                indent + cp("Дата - 15.12.2026   |   Время -17:05:09"),
                indent + std::string(30, '~'),
                cp("//Загружено фраз выученных программой: ") + std::to_string(learned)};
    block.insert(block.end(), transcript.begin(), transcript.end());
    block.push_back(std::string(53, '='));
    return block;
}

// Every test starts from a log holding one earlier line and a knowledge base of a header and two
// records, so each block built here expects a count of 2.
class DialogueLog : public DialogueTest {
protected:
    DialogueLog() {
        base.write("Log.Quelta", cpLines({"старая запись"}));
        base.write("Words.Dat", cpLines({"header", "ПРИВЕТ.^", "ПОКА.^"}));
    }
    // The fixed date and time let the appended banner line be compared with expectedBlock's.
    void exit() { dialogue.appendLogBlock("15.12.2026", "17:05:09"); }
    Lines log() const { return base.read("Log.Quelta"); }
};

TEST_F(DialogueLog, exit_appendsTheDatedBlockWithTheTranscript) {
    dialogue.RichEdit4.setLines(cpLines({"USER:     Привет.", "CPU:     Ясно."}));
    exit();
    Lines expected = cpLines({"старая запись"});
    const Lines block = expectedBlock(2, cpLines({"USER:     Привет.", "CPU:     Ясно."}));
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(log(), expected);
}

TEST_F(DialogueLog, emptyTranscript_putsTheClosingRuleRightAfterTheCount) {
    exit();
    const Lines all = log();
    // Skips the earlier log line so that only the appended block is compared.
    const Lines written(all.begin() + 1, all.end());
    EXPECT_EQ(written, expectedBlock(2, {}));
}

// The count is the file's line count less one. A header-only file gives 0, and a file without
// lines gives -1.
TEST_F(DialogueLog, learnedCount_isTheKnowledgeBasesLinesLessItsHeader) {
    const std::pair<Lines, std::string> cases[] = {
        {{"header"}, "0"}, {{}, "-1"}, {{"header", "A^", "B^", "C^"}, "3"}};
    for (const auto& [words, count] : cases) {
        base.write("Words.Dat", words);
        // The log is emptied each round, so the count line sits at index 6: header, blank, dashes,
        // underscores, date, tildes, count.
        base.write("Log.Quelta", {});
        exit();
        // After the header line that the empty log gets first.
        EXPECT_EQ(log().at(6), cp("//Загружено фраз выученных программой: ") + count);
    }
}

TEST_F(DialogueLog, eachExit_addsOneMoreBlockAfterTheEarlierOnes) {
    dialogue.RichEdit4.setLines(cpLines({"USER:     Раз.", "CPU:     Два."}));
    exit();
    const Lines afterFirst = log();
    // Clears the transcript, so the second exit adds exactly the 7 lines of an empty-transcript
    // block, and everything the first exit left must stay in place ahead of it.
    dialogue.newDialog();
    exit();
    const Lines afterSecond = log();
    ASSERT_EQ(afterSecond.size(), afterFirst.size() + expectedBlock(2, {}).size());
    EXPECT_EQ(
        Lines(afterSecond.begin(), afterSecond.begin() + static_cast<long>(afterFirst.size())),
        afterFirst);
}

// One way of breaking the base before exit, paired with the FileError message that exit is
// expected to throw.
struct ExitFailure {
    const char* name;
    void (*breakBase)(const test::TempBase&);
    std::string message;
};

void PrintTo(const ExitFailure& c, std::ostream* os) {
    *os << c.name;
}

class DialogueLogFailure : public DialogueLog, public testing::WithParamInterface<ExitFailure> {};

// ADD_FAILURE rather than FAIL, so the log check below still runs when exit wrongly succeeds.
TEST_P(DialogueLogFailure, failingExit_leavesTheLogAsItWas) {
    const ExitFailure& c = GetParam();
    c.breakBase(base);
    try {
        exit();
        ADD_FAILURE() << "the exit did not fail";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), c.message);
    }
    // The logMissing case leaves no log to read. In the other cases the earlier line must be all
    // the log holds.
    if (std::filesystem::exists(base.file("Log.Quelta"))) {
        EXPECT_EQ(log(), cpLines({"старая запись"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PointsOfFailure, DialogueLogFailure,
    testing::Values(
        ExitFailure{"logMissing", [](const test::TempBase& b) { b.remove("Log.Quelta"); },
                    cannotOpen("Log.Quelta")},
        // The exit names the knowledge base as "Words.dat".
        ExitFailure{"knowledgeBaseMissing", [](const test::TempBase& b) { b.remove("Words.Dat"); },
                    cannotOpen("Words.dat")},
        ExitFailure{"logReadOnly", [](const test::TempBase& b) { b.makeReadOnly("Log.Quelta"); },
                    cannotCreate("Log.Quelta")}),
    [](const testing::TestParamInfo<ExitFailure>& info) { return info.param.name; });

// The return value is the line count less the header, while RichEdit2 receives all three lines,
// header included.
TEST_F(DialogueTest, startUpLoad_countsTheLearnedPhrases_andNamesTheFileAsTheCallerDoes) {
    base.write("Words.Dat", cpLines({"header", "ПРИВЕТ.^", "ПОКА.^"}));
    EXPECT_EQ(dialogue.loadKnowledgeBase(phraseFilePath("Words.dat")), 2);
    EXPECT_EQ(dialogue.RichEdit2.count(), 3);

    // The error repeats the path as it was passed, "Words.dat", not the casing of the file on
    // disk.
    base.remove("Words.Dat");
    try {
        dialogue.loadKnowledgeBase(phraseFilePath("Words.dat"));
        ADD_FAILURE() << "the load did not fail";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), cannotOpen("Words.dat"));
    }
}

} // namespace
} // namespace quelta::engine
