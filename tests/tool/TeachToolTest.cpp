// SPDX-License-Identifier: MIT
// "quelta-base teach" on a small Base of the test's own.
#include "ToolRun.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using quelta::test::ToolResult;

const Lines baseFiles = {"Words.Dat", "W1.Dat",        "W2.Dat",    "Povtor.Dat",
                         "X.Dat",     "BigString.Dat", "Pause.Dat", "Log.Quelta"};

class TeachToolTest : public testing::Test {
protected:
    TeachToolTest() {
        fs::create_directory(home / "Base");
        for (const auto& name : baseFiles)
            write(name, {"Заголовок"});
        write("Words.Dat", {"Ключи и ответы",               // line 1
                            "ПРИВЕТЛИВ^Приветливость.;",    // line 2
                            "КАК^Как-как?;",                // line 3
                            "КАК ДЕЛА^Хорошо.;Нормально.;", // line 4
                            "ЖДУ^"});                       // line 5
    }

    // Each line is converted to Windows-1251 before saving, so the file holds the single-byte text
    // the tool reads, while the test itself can be written in UTF-8; the path is relative to
    // `home`.
    void write(const std::string& name, const Lines& utf8Lines) const {
        Lines lines;
        for (const auto& line : utf8Lines)
            lines.push_back(quelta::store::utf8ToCp1251(line));
        quelta::store::savePhraseFile("Base/" + name, lines, home);
    }
    // Reverses `write`: loads Base/`name` and turns each line back into UTF-8, so expectations
    // compare with readable Cyrillic literals.
    Lines read(const std::string& name) const {
        Lines lines;
        for (const auto& line : quelta::store::loadPhraseFile("Base/" + name, home))
            lines.push_back(quelta::store::cp1251ToUtf8(line));
        return lines;
    }
    // Maps each of the eight files to its raw bytes. Tests take one before and one after a run and
    // compare them, so any byte written to any Base file fails the test; only contents are
    // compared, not times.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& name : baseFiles)
            files[name] = quelta::test::readFile(home / "Base" / name);
        return files;
    }
    // Every command runs with `home` as its working directory, so "Base/..." paths resolve to this
    // test's own Base; `input` is empty unless a test feeds standard input.
    ToolResult run(const std::vector<std::string>& args, const std::string& input = {}) const {
        return quelta::test::runQueltaBase(home, args, input);
    }
    // The pairs text is written byte for byte, with no code page conversion, so a test can put a
    // BOM, CR or raw control bytes into it.
    void writePairs(const std::string& text) const {
        quelta::test::writeFile(home / "pairs", text);
    }

    // `folder` is declared before `home` because `home` is initialized from `folder.path()` and
    // members are initialized in declaration order.
    const quelta::test::TempFolder folder{"quelta-teach"};
    const fs::path home = folder.path();
};

TEST_F(TeachToolTest, newKey_goesJustBeforeTheRecordThatAnsweredThePhrase) {
    const ToolResult result = run({"teach", "Ну как?", "Нормально!"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Words.Dat line 3: \"НУ КАК\" answers \"Нормально!\"\n"
                          "  ahead of the record \"КАК\", which answered the phrase until now\n");
    EXPECT_EQ(read("Words.Dat"),
              (Lines{"Ключи и ответы", "ПРИВЕТЛИВ^Приветливость.;", "НУ КАК^Нормально!;",
                     "КАК^Как-как?;", "КАК ДЕЛА^Хорошо.;Нормально.;", "ЖДУ^"}));
}

TEST_F(TeachToolTest, phraseNothingAnswers_goesToTheEnd) {
    const ToolResult result = run({"teach", "здравствуй", "Привет!"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Words.Dat line 6: \"ЗДРАВСТВУЙ\" answers \"Привет!\"\n");
    EXPECT_EQ(read("Words.Dat").back(), "ЗДРАВСТВУЙ^Привет!;");
}

TEST_F(TeachToolTest, existingKey_isReplacedAndMoved_notDoubled) {
    const ToolResult result = run({"teach", "Как дела?", "Лучше всех!"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Words.Dat line 3: \"КАК ДЕЛА\" answers \"Лучше всех!\"\n"
                          "  the record was at line 4 before\n"
                          "  ahead of the record \"КАК\", which answered the phrase until now\n");
    EXPECT_EQ(read("Words.Dat"), (Lines{"Ключи и ответы", "ПРИВЕТЛИВ^Приветливость.;",
                                        "КАК ДЕЛА^Лучше всех!;", "КАК^Как-как?;", "ЖДУ^"}));
}

TEST_F(TeachToolTest, add_keepsTheAnswersTheRecordHad) {
    const ToolResult result = run({"teach", "--add", "как дела", "Отлично!"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "Words.Dat line 3: \"КАК ДЕЛА\" answers \"Хорошо.\", \"Нормально.\", \"Отлично!\"");
    EXPECT_EQ(read("Words.Dat")[2], "КАК ДЕЛА^Хорошо.;Нормально.;Отлично!;");
    EXPECT_EQ(read("Words.Dat").size(), 5u);
}

// The three spellings differ in case and closing mark, yet each must reach the record that teach
// wrote, so teach and why must turn a phrase into the same key.
TEST_F(TeachToolTest, why_namesTheTaughtRecordAfterwards) {
    ASSERT_EQ(run({"teach", "как дела", "Лучше всех!"}).status, 0);
    for (const char* typed : {"как дела", "Как дела?", "как дела!"}) {
        const ToolResult why = run({"why", typed});
        EXPECT_EQ(why.status, 0) << why.err;
        EXPECT_EQ(why.out, "Words.Dat line 3: КАК ДЕЛА\n  Лучше всех!\n") << typed;
    }
}

// Teaching still succeeds with status 0; the note only has to appear somewhere in the output.
TEST_F(TeachToolTest, insultPhrase_isTaughtWithANote) {
    const ToolResult result = run({"teach", "дура", "Сам такой."});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("note: the phrase holds the insult word \"ДУРА\""), std::string::npos)
        << result.out;
}

// The input has a BOM, a CRLF line end, a blank line and "привет" twice. Three phrases count,
// because the blank line is skipped. The first "привет" makes one new record, then "как дела" and
// the second "привет" each change a record, giving 1 new and 2 changed. The later "Здорово!"
// replaces "Салют!".
TEST_F(TeachToolTest, pairsFile_teachesEveryPairInOneSave) {
    writePairs("\xEF\xBB\xBFпривет\tСалют!\r\n\nкак дела?\tЛучше всех!\nпривет\tЗдорово!\n");
    const ToolResult result = run({"teach", "--file", "pairs"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Words.Dat: taught 3 phrases, 1 as new records, 2 by changing a record\n");
    EXPECT_EQ(read("Words.Dat"),
              (Lines{"Ключи и ответы", "ПРИВЕТЛИВ^Приветливость.;", "КАК ДЕЛА^Лучше всех!;",
                     "КАК^Как-как?;", "ЖДУ^", "ПРИВЕТ^Здорово!;"}));
}

// "-" as PAIRS makes teach read the pairs from standard input; here it is combined with --add.
TEST_F(TeachToolTest, pairsFromStandardInput_areTaught) {
    const ToolResult result = run({"teach", "--add", "--file", "-"}, "как дела\tОтлично!\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("Words.Dat")[2], "КАК ДЕЛА^Хорошо.;Нормально.;Отлично!;");
}

TEST_F(TeachToolTest, badLinesOfThePairsFile_areEachReported_andNothingIsWritten) {
    writePairs("привет\tСалют!\n"             // 1: fine
               "без табуляции\n"              // 2
               "\tпустая фраза\n"             // 3
               "пустой ответ\t\n"             // 4
               "евро\t€ и ¤\n"                // 5: ¤ is in the code page, ≠ is not
               "знак\tне ≠ равно\n"           // 6
               "две\tтабуляции\tподряд\n"     // 7
               "управляющий\tзнак \x1b[31m\n" // 8
               "точка с запятой\tа;б\n"       // 9
               "клю^ч\tответ\n"               // 10
               "длинный\t" +
               std::string(256, 'x') +
               "\n"                   // 11
               "?!\tтолько знаки\n"); // 12
    // The pairs file lives outside Base, so it is not part of the snapshot.
    const auto before = snapshot();

    const ToolResult result = run({"teach", "--file", "pairs"});

    // Status 1 is what --help calls "a line of PAIRS" failing; misuse would give 2.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "quelta-base teach: \"pairs\" line 2: no tab between the phrase and the answer\n"
              "quelta-base teach: \"pairs\" line 3: the phrase is empty\n"
              "quelta-base teach: \"pairs\" line 4: the answer is empty\n"
              "quelta-base teach: \"pairs\" line 6: the answer: character U+2260 at position 4 "
              "has no Windows-1251 code\n"
              "quelta-base teach: \"pairs\" line 7: the answer: the control character 0x09 at "
              "position 10\n"
              "quelta-base teach: \"pairs\" line 8: the answer: the control character 0x1B at "
              "position 6\n"
              "quelta-base teach: \"pairs\" line 9: the answer holds a \";\", which separates "
              "answers\n"
              "quelta-base teach: \"pairs\" line 10: the phrase holds a \"^\" or a \";\", which "
              "the knowledge base cannot keep in a key\n"
              "quelta-base teach: \"pairs\" line 11: longer than the input line holds\n"
              "quelta-base teach: \"pairs\" line 12: the phrase has no text before its closing "
              "marks\n"
              "quelta-base teach: nothing was written\n");
    EXPECT_EQ(snapshot(), before);
}

// Words.Dat is left with read permission only, so saving it fails after the arguments themselves
// were accepted; that failure yields status 1 and leaves every file as it was.
TEST_F(TeachToolTest, readOnlyKnowledgeBase_failsWithOne_andWritesNothing) {
    fs::permissions(home / "Base/Words.Dat", fs::perms::owner_read | fs::perms::group_read);
    const auto before = snapshot();
    const ToolResult result = run({"teach", "да", "Да."});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "quelta-base teach: Cannot create file Base/Words.Dat\n");
    EXPECT_EQ(snapshot(), before);
}

// `name` becomes the test's name suffix. `firstLineOfError` is matched only against the first line
// of standard error, since usage text may follow it.
struct MisuseCase {
    const char* name;
    std::vector<std::string> args;
    std::string firstLineOfError;
};

// Deriving from the fixture gives each parameter case a fresh Base of its own.
class TeachMisuse : public TeachToolTest, public testing::WithParamInterface<MisuseCase> {};

TEST_P(TeachMisuse, misuse_exitsWithTwo_andWritesNothing) {
    const auto before = snapshot();
    const ToolResult result = run(GetParam().args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), GetParam().firstLineOfError);
    EXPECT_EQ(snapshot(), before);
}

// The semicolon is a misuse with status 2 on the command line, while the same fault in a pairs
// file gives status 1. Positions again count characters: in "да\x1b[2J" the ESC is the third
// character.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeachMisuse,
    testing::Values(
        MisuseCase{"noArguments",
                   {"teach"},
                   "quelta-base teach: expected PHRASE, ANSWER and at "
                   "most one DIR"},
        MisuseCase{"noAnswer",
                   {"teach", "да"},
                   "quelta-base teach: expected PHRASE, ANSWER and "
                   "at most one DIR"},
        MisuseCase{"noPairs",
                   {"teach", "--file"},
                   "quelta-base teach: expected PAIRS and at "
                   "most one DIR"},
        MisuseCase{"noFolder",
                   {"teach", "да", "Да.", "nowhere"},
                   "quelta-base teach: no folder \"nowhere\""},
        MisuseCase{"controlCharacter",
                   {"teach", "да\x1b[2J", "Да."},
                   "quelta-base teach: PHRASE: the control character 0x1B at position 3"},
        MisuseCase{"notInTheCodePage",
                   {"teach", "да", "日本"},
                   "quelta-base teach: ANSWER: character U+65E5 at position 1 has no "
                   "Windows-1251 code"},
        MisuseCase{"semicolon",
                   {"teach", "да", "а;б"},
                   "quelta-base teach: the answer holds a \";\", which separates answers; "
                   "nothing was written"}),
    [](const testing::TestParamInfo<MisuseCase>& info) { return std::string(info.param.name); });

// Both the teach help and the main help are checked, the latter for the teach synopsis.
TEST_F(TeachToolTest, help_namesEveryExitStatus) {
    const ToolResult result = run({"teach", "--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* status : {"0 when taught", "1 when a line of PAIRS", "2 for misuse"})
        EXPECT_NE(result.out.find(status), std::string::npos) << status;
    // Runs without the teach command, so the top-level help is what gets read.
    const ToolResult usage = quelta::test::runQueltaBase(home, {"--help"});
    EXPECT_NE(usage.out.find("teach [--add] PHRASE ANSWER [DIR]"), std::string::npos);
}

// A pairs file that cannot be read gives status 1, not the misuse status 2.
TEST_F(TeachToolTest, missingPairsFile_failsWithOne) {
    const ToolResult result = run({"teach", "--file", "nothing-here"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot read \"nothing-here\""), std::string::npos) << result.err;
}

} // namespace
