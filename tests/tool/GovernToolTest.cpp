// SPDX-License-Identifier: MIT
// "quelta-base why", "find" and "forget" on a small Base of the test's own.
#include "ToolRun.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"
#include "tests/support/SaveLockWatch.h"
#include "tool/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using quelta::test::ToolResult;

// The eight phrase files of a Base, read by snapshot(); the dry-run listing below expects exactly
// these names plus the lock file.
const Lines baseFiles = {"Words.Dat", "W1.Dat",        "W2.Dat",    "Povtor.Dat",
                         "X.Dat",     "BigString.Dat", "Pause.Dat", "Log.Quelta"};

class GovernToolTest : public testing::Test {
protected:
    // Every test starts from this Base. Record order matters: ПРИВЕТЛИВ comes before ПРИВЕТ, and
    // ПРИВЕТ. appears twice, the second time waiting.
    GovernToolTest() {
        fs::create_directory(home / "Base");
        write("Words.Dat", {"Ключи и ответы",                              // line 1
                            "ПРИВЕТЛИВ^Приветливость - это прекрасно.;",   // line 2
                            "ПРИВЕТ^Здравствуй!;Привет-привет!;",          // line 3
                            "КАК ДЕЛА?^Хорошо.;Привет.;Отлично.;Привет.;", // line 4
                            "ПРИВЕТ.^Как дела?;", // line 5, learned from «привет»
                            "ЖДУ^",               // line 6, waits for answers
                            "ПРИВЕТ.^",           // line 7, the same key again
                            // Kept by forgetting «привет»: a key that only begins with its key,
                            // and an answer that only holds the phrase.
                            "ПРИВЕТ. КАК ТЫ?^Хорошо.;",   // line 8
                            "КАК ТЫ?^Привет. Как ты?;"}); // line 9
        write("W1.Dat", {"Привет.", "Что-что?", "Привет.", "Как ты?"});
        write("W2.Dat", {"Ну-ну.", "Привет.", "Пока."});
        write("Povtor.Dat", {"Ты это уже говорил."});
        write("X.Dat", {"Не груби.", "Давай без грубостей."});
        write("BigString.Dat", {"Как много букв."});
        write("Pause.Dat", {"Ну что молчишь?"});
        // The log mentions Привет.: find reports it, but forget leaves it.
        write("Log.Quelta", {"Журнал", "USER:     Привет."});
    }

    void write(const std::string& name, const Lines& utf8Lines) const {
        Lines lines;
        for (const auto& line : utf8Lines)
            lines.push_back(quelta::store::utf8ToCp1251(line));
        quelta::store::savePhraseFile("Base/" + name, lines, home);
    }

    // Loads the file and turns each line back into UTF-8 for comparison with the literals.
    Lines read(const std::string& name) const {
        Lines lines;
        for (const auto& line : quelta::store::loadPhraseFile("Base/" + name, home))
            lines.push_back(quelta::store::cp1251ToUtf8(line));
        return lines;
    }

    // The bytes of every phrase file, to show that a command changed none.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& name : baseFiles)
            files[name] = quelta::test::readFile(home / "Base" / name);
        return files;
    }

    // Runs quelta-base with home as the working folder, so the Base is found there without a DIR
    // argument.
    ToolResult run(const std::vector<std::string>& args) const {
        return quelta::test::runQueltaBase(home, args);
    }

    // Declared before home, which is initialised from its path.
    const quelta::test::TempFolder folder{"quelta-govern"};
    const fs::path home = folder.path();
};

// --- why ---

struct WhyCase {
    // Used only to name each test instance.
    const char* name;
    std::string phrase;
    std::string out;
};

class WhyTable : public GovernToolTest, public testing::WithParamInterface<WhyCase> {};

// Appended to привет, it makes a phrase of 116 characters, above the 110 at which the long-phrase
// rule applies.
const std::string longTail(110, '!');

TEST_P(WhyTable, whyNamesTheStageAndItsReplies_andChangesNoFile) {
    const auto before = snapshot();
    // Each case runs in a fresh Base, and the snapshot shows that why writes nothing.
    const ToolResult result = run({"why", GetParam().phrase});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(snapshot(), before);
}

// In the insult case the X.Dat stage is reported even though the phrase also holds the key ПРИВЕТ.
// In questionFallback, W1.Dat's two Привет. lines appear once.
INSTANTIATE_TEST_SUITE_P(
    EachStage, WhyTable,
    testing::Values(
        WhyCase{"insult", "ну ты и дура, привет",
                "X.Dat: the insult word \"ДУРА\" is found\n  Не груби.\n  Давай без грубостей.\n"},
        // The earlier key is found first, though the phrase also holds a later one.
        WhyCase{"firstRecordFound", "она очень приветливая",
                "Words.Dat line 2: ПРИВЕТЛИВ\n  Приветливость - это прекрасно.\n"},
        // Each answer once; a key without answers never answers.
        WhyCase{"recordAnswers", "как дела? жду",
                "Words.Dat line 4: КАК ДЕЛА?\n  Хорошо.\n  Привет.\n  Отлично.\n"},
        WhyCase{"longPhrase", "привет" + longTail,
                "BigString.Dat: the long-phrase rule, 4 chances in 6 for a phrase of 110 "
                "characters or more\n  Как много букв.\n"
                "Otherwise, 2 chances in 6, Words.Dat line 3: ПРИВЕТ\n  Здравствуй!\n"
                "  Привет-привет!\n"},
        // A line list gives any of its lines, the header line too.
        WhyCase{"questionFallback", "что нового?",
                "W1.Dat: the fallback list, as no key of Words.Dat is found and the phrase ends "
                "in \"?\"\n  Привет.\n  Что-что?\n  Как ты?\n"},
        WhyCase{"otherFallback", "хм",
                "W2.Dat: the fallback list, as no key of Words.Dat is found and the phrase does "
                "not end in \"?\"\n  Ну-ну.\n  Привет.\n  Пока.\n"}),
    [](const testing::TestParamInfo<WhyCase>& info) { return std::string(info.param.name); });

TEST_F(GovernToolTest, why_phraseOfOneHundredAndNineCharacters_isNotLong) {
    // 108 characters and the full stop that the display form adds.
    const ToolResult result = run({"why", std::string(108, 'x')});
    EXPECT_EQ(result.status, 0);
    // 109 characters stay under 110, no key is found and the phrase has no "?", so the W2.Dat
    // fallback is chosen.
    EXPECT_TRUE(result.out.starts_with("W2.Dat:")) << result.out;
}

TEST_F(GovernToolTest, why_missingFileOrBadArguments_fail) {
    // A missing file gives status 1 with the file's path, not a usage error.
    fs::remove(home / "Base/X.Dat");
    const ToolResult missing = run({"why", "дура"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quelta-base why: Cannot open file Base/X.Dat\n");

    // No phrase, a phrase of only CJK characters, and a DIR that does not exist each give status
    // 2.
    EXPECT_EQ(run({"why"}).status, 2);
    EXPECT_EQ(run({"why", "日本"}).status, 2);
    EXPECT_EQ(run({"why", "привет", (home / "nowhere").string()}).status, 2);
    // From another working folder, the Base is found through the DIR given last.
    const ToolResult elsewhere =
        quelta::test::runQueltaBase(fs::temp_directory_path(), {"why", "привет", home.string()});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_TRUE(elsewhere.out.starts_with("Words.Dat line 3: ПРИВЕТ\n")) << elsewhere.out;
}

// --- find ---

TEST_F(GovernToolTest, find_ignoresLetterCaseOfCyrillic_andNumbersLinesFromTheHeader) {
    const ToolResult result = run({"find", "пРиВеТ-"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Words.Dat line 3: ПРИВЕТ^Здравствуй!;Привет-привет!;\n");

    const ToolResult everywhere = run({"find", "привет.", home.string()});
    EXPECT_EQ(everywhere.status, 0) << everywhere.err;
    EXPECT_EQ(everywhere.out, "Words.Dat line 4: КАК ДЕЛА?^Хорошо.;Привет.;Отлично.;Привет.;\n"
                              "Words.Dat line 5: ПРИВЕТ.^Как дела?;\n"
                              "Words.Dat line 7: ПРИВЕТ.^\n"
                              "Words.Dat line 8: ПРИВЕТ. КАК ТЫ?^Хорошо.;\n"
                              "Words.Dat line 9: КАК ТЫ?^Привет. Как ты?;\n"
                              "W1.Dat line 1: Привет.\n"
                              "W1.Dat line 3: Привет.\n"
                              "W2.Dat line 2: Привет.\n"
                              "Log.Quelta line 2: USER:     Привет.\n");
}

TEST_F(GovernToolTest, find_latinLettersInAnotherCase_match) {
    write("Pause.Dat", {"Ну что молчишь?", "Hello, World"});
    const ToolResult result = run({"find", "WORLD"});
    EXPECT_EQ(result.status, 0);
    // WORLD finds World, so Latin letters also ignore case.
    EXPECT_EQ(result.out, "Pause.Dat line 2: Hello, World\n");
}

TEST_F(GovernToolTest, find_nothingMatched_exitsWithOne) {
    const ToolResult result = run({"find", "ёжик"});
    // When nothing matches, the status is 1 and both streams stay empty.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST_F(GovernToolTest, find_unreadableFile_isReportedAndExitsWithTwo) {
    fs::remove(home / "Base/Pause.Dat");
    const ToolResult result = run({"find", "пока"});
    // Matches in readable files are still printed; the unreadable file adds an error line and
    // status 2.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "W2.Dat line 3: Пока.\n");
    EXPECT_EQ(result.err, "quelta-base find: Cannot open file Base/Pause.Dat\n");
}

TEST_F(GovernToolTest, find_baseInUseByAnotherProgram_isReportedAndExitsWithTwo) {
    // The lock is held by this process for the whole test, so the tool can never take the Base.
    const quelta::store::BaseLock held(home, quelta::store::LockMode::Exclusive);
    const ToolResult result = run({"find", "пока"}); // waits for the Base, then gives up
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // The busy message is held in Windows-1251 and converted before comparison.
    EXPECT_EQ(result.err, "quelta-base find: " +
                              quelta::store::cp1251ToUtf8(quelta::store::baseBusyMessage()) + "\n");
}

// --- forget ---

TEST_F(GovernToolTest, forget_removesItsKeyAnswersAndListLines_andNothingElse) {
    const ToolResult result = run({"forget", "привет"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Words.Dat line 4: removed the answer \"Привет.\" of the key \"КАК ДЕЛА?\"\n"
              "Words.Dat line 4: removed the answer \"Привет.\" of the key \"КАК ДЕЛА?\"\n"
              "Words.Dat line 5: removed the record of the key \"ПРИВЕТ.\"\n"
              "Words.Dat line 7: removed the record of the key \"ПРИВЕТ.\"\n"
              "W1.Dat line 3: removed the line \"Привет.\"\n"
              "W2.Dat line 2: removed the line \"Привет.\"\n");
    EXPECT_EQ(read("Words.Dat"),
              (Lines{"Ключи и ответы", "ПРИВЕТЛИВ^Приветливость - это прекрасно.;",
                     "ПРИВЕТ^Здравствуй!;Привет-привет!;", "КАК ДЕЛА?^Хорошо.;Отлично.;", "ЖДУ^",
                     "ПРИВЕТ. КАК ТЫ?^Хорошо.;", "КАК ТЫ?^Привет. Как ты?;"}));
    // The header line is never a learned phrase.
    EXPECT_EQ(read("W1.Dat"), (Lines{"Привет.", "Что-что?", "Как ты?"}));
    EXPECT_EQ(read("W2.Dat"), (Lines{"Ну-ну.", "Пока."}));
    EXPECT_EQ(read("Log.Quelta"), (Lines{"Журнал", "USER:     Привет."}));

    // Привет. yields the same key, which now has nothing left to remove, so the status is 1.
    const ToolResult again = run({"forget", "Привет."});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err,
              "quelta-base forget: nothing was learned from \"Привет.\" (key \"ПРИВЕТ.\")\n");
}

// The command run in this process, so that each save is watched from inside: the Base must be
// held alone while forget puts each changed file into place.
TEST_F(GovernToolTest, forget_savesEachFileWithTheBaseHeldAlone) {
    const quelta::test::SaveLockWatch watch(home);
    std::ostringstream out;
    std::ostringstream err;
    // runForget is called directly with the phrase and DIR and writes to string streams, so the
    // watch sees every save made in this process.
    EXPECT_EQ(quelta::tool::runForget({"привет", home.string()}, out, err), 0) << err.str();
    EXPECT_EQ(watch.saves(), 3); // Words.Dat, W1.Dat and W2.Dat
    EXPECT_EQ(watch.unguarded(), 0);
}

TEST_F(GovernToolTest, forget_lastAnswerOfARecord_leavesItsKeyWaiting) {
    const ToolResult result = run({"forget", "как дела?"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Words.Dat line 4: removed the record of the key \"КАК ДЕЛА?\"\n"
                          "Words.Dat line 5: removed the answer \"Как дела?\" of the key "
                          "\"ПРИВЕТ.\"\n");
    EXPECT_EQ(read("Words.Dat")[3], "ПРИВЕТ.^");
}

TEST_F(GovernToolTest, forgetDryRun_showsTheRemovals_andChangesNothing) {
    const auto before = snapshot();
    // --dry-run prints "would remove" instead of "removed".
    const ToolResult result = run({"forget", "--dry-run", "пока"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "W2.Dat line 3: would remove the line \"Пока.\"\n");
    EXPECT_EQ(snapshot(), before);
    // Nothing new beside the eight files but the Base's lock file.
    std::vector<std::string> names;
    // A dry run must leave no temporary file behind in Base.
    for (const auto& entry : fs::directory_iterator(home / "Base"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{".quelta.lock", "BigString.Dat", "Log.Quelta", "Pause.Dat",
                                        "Povtor.Dat", "W1.Dat", "W2.Dat", "Words.Dat", "X.Dat"}));
}

TEST_F(GovernToolTest, forget_nothingMatchedOrMisuse_changesNothing) {
    const auto before = snapshot();
    const ToolResult unknown = run({"forget", "совсем новое"});
    EXPECT_EQ(unknown.status, 1);
    // The phrase is shown in its display form, capitalised with a full stop, and the key is that
    // form upper-cased.
    EXPECT_EQ(unknown.err, "quelta-base forget: nothing was learned from \"Совсем новое.\" (key "
                           "\"СОВСЕМ НОВОЕ.\")\n");
    // --dry-run without a phrase, and three arguments, are usage errors with status 2.
    EXPECT_EQ(run({"forget", "--dry-run"}).status, 2);
    EXPECT_EQ(run({"forget", "a", "b", "c"}).status, 2);
    EXPECT_EQ(snapshot(), before);

    fs::remove(home / "Base/W2.Dat");
    const ToolResult missing = run({"forget", "привет"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quelta-base forget: Cannot open file Base/W2.Dat\n");
    // With W2.Dat missing, forget fails before saving anything, so Words.Dat keeps all nine lines.
    EXPECT_EQ(read("Words.Dat").size(), 9u); // nothing is saved unless every file was read
}

} // namespace
