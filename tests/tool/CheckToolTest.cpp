// SPDX-License-Identifier: MIT
#include "ToolRun.h"
#include "store/BaseFiles.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copied into a vector so the tests can index it and hand it to testing::ValuesIn, which makes one
// instance of each parametrised suite per name. writeBase writes Words.Dat itself and loops from
// index 1, so it relies on Words.Dat being the first name.
const std::vector<std::string> baseFiles(quelta::store::baseFileNames.begin(),
                                         quelta::store::baseFileNames.end());

using quelta::test::ToolResult;

// Runs "quelta-base check ARGS" in `workDir`, as a user at a terminal would; the result's
// `out` holds standard output and standard error together.
ToolResult runCheck(const fs::path& workDir, const std::vector<std::string>& args = {}) {
    // The subcommand leads and the caller's arguments follow unchanged, so {"--words", LIST} runs
    // as check --words LIST, and an empty list checks the working folder.
    std::vector<std::string> command{"check"};
    command.insert(command.end(), args.begin(), args.end());
    return quelta::test::runQueltaBase(workDir, command, "", {},
                                       quelta::test::ErrorStream::IntoOut);
}

// A working folder of its own per test, holding a Base whose files are written from UTF-8 lines.
class CheckToolTest : public testing::Test {
protected:
    // Runs after the members are built, so dir_ already names the temporary folder; every test
    // starts with an empty Base folder, which some tests then remove or rename.
    void SetUp() override { fs::create_directories(dir_ / "Base"); }

    // Lines are turned into Windows-1251 before saving, so tests can write Cyrillic literals while
    // the file on disk holds the single-byte text the tool reads.
    void write(const std::string& name, const std::vector<std::string>& utf8Lines) {
        std::vector<std::string> lines;
        for (const std::string& line : utf8Lines)
            lines.push_back(quelta::store::utf8ToCp1251(line));
        quelta::store::savePhraseFile(quelta::store::phraseFilePath(name), lines, dir_);
    }

    // Every file present with a header line and one entry; the knowledge base holds
    // `records` after its header.
    void writeBase(const std::vector<std::string>& records) {
        std::vector<std::string> words = {"Заголовок без знака"};
        words.insert(words.end(), records.begin(), records.end());
        write("Words.Dat", words);
        // Index 0 is skipped because Words.Dat was just written. Each other file gets a header and
        // one line, which is why the summary reads Log.Quelta: 2 lines.
        for (std::size_t i = 1; i < baseFiles.size(); ++i)
            write(baseFiles[i], {"Заголовок.", "Ответ."});
    }

    // Declared before dir_ so that it is built first: dir_ is initialised from folder_.path(), and
    // members are initialised in declaration order.
    const quelta::test::TempFolder folder_{"quelta-check"};
    const fs::path dir_ = folder_.path();
};

TEST_F(CheckToolTest, shippedBase_passesTheCheck) {
    // The working folder is the source tree, so the Base kept with the sources must give exit
    // status 0 and the all-clear line.
    const ToolResult run = runCheck(QUELTA_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("All is well."), std::string::npos) << run.out;
}

TEST_F(CheckToolTest, soundBase_isCountedAndPassesInTheWorkingDirectory) {
    writeBase({
        "ПРИВЕТ^Здравствуй.;Как дела?;",
        "КАК ДЕЛА?^", // a key that has not learned an answer yet
        "^А^x;",      // a key may begin with "^"
        "А;Б.^Да.;",  // and may hold ";"
        "КЛЮЧ^а;;б;", // an empty answer is still closed
    });
    // W1.Dat is rewritten with a header and two lines; the header counts, so its summary reads 3
    // lines.
    write("W1.Dat", {"Заголовок?", "Да.", "Нет."});

    const ToolResult run = runCheck(dir_);

    EXPECT_EQ(run.status, 0) << run.out;
    // Worked count of the five records: 2 answers for ПРИВЕТ, none for КАК ДЕЛА?, 1 for the key
    // "^А", 1 for the key "А;Б." and 3 for КЛЮЧ (а, the empty one, б), which makes 7 answers. КАК
    // ДЕЛА? is the one key left waiting.
    for (const char* expected : {"Words.Dat: 5 records, 7 answers, 1 key still without answers\n",
                                 "W1.Dat: 3 lines\n", "Log.Quelta: 2 lines\n", "All is well.\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

TEST_F(CheckToolTest, brokenRecords_areReportedWithTheirLineNumbers) {
    struct Row {
        std::string line;
        std::string report;
    };
    // Each row is one kind of broken record paired with the exact report it should draw. The empty
    // line and a lone "^" fail the same way as text without "^", because only a "^" after the
    // first character splits the key from the answers.
    const std::vector<Row> rows = {
        {"ПРОСТО ТЕКСТ", "no \"^\" after the first character: \"ПРОСТО ТЕКСТ\""},
        {"", "no \"^\" after the first character: \"\""},
        {"^", "no \"^\" after the first character: \"^\""},
        {"КЛЮЧ^ответ;хвост", "the last answer is not closed by \";\": \"хвост\""},
        {"КЛЮЧ^ответ", "the last answer is not closed by \";\": \"ответ\""},
        {"А;Б^В", "the last answer is not closed by \";\": \"В\""},
    };
    std::vector<std::string> records = {"ПРИВЕТ^Здравствуй.;"};
    for (const Row& row : rows)
        records.push_back(row.line);
    writeBase(records);

    // The folder is also given as DIR, the same place as the working directory, so an explicit
    // path must behave like none.
    const ToolResult run = runCheck(dir_, {dir_.string()});

    // Problems make the exit status 1, unlike the warnings in the tests below.
    EXPECT_EQ(run.status, 1) << run.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Line 1 is the header and line 2 the sound record.
        std::string expected = "Words.Dat line ";
        expected += std::to_string(i + 3) + ": " + rows[i].report + "\n";
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("line 2:"), std::string::npos) << run.out;
    // Of the seven records, only four have a "^" after the first character: the sound one,
    // КЛЮЧ^ответ;хвост, КЛЮЧ^ответ and А;Б^В. The closed answers are Здравствуй. and ответ, so
    // there are 2. The unclosed text of КЛЮЧ^ответ does not make it a key without answers, hence
    // 0.
    EXPECT_NE(run.out.find("Words.Dat: 4 records, 2 answers, 0 keys still without answers\n"),
              std::string::npos)
        << run.out;
    // One problem for each broken row.
    EXPECT_NE(run.out.find("6 problems found.\n"), std::string::npos) << run.out;
}

TEST_F(CheckToolTest, lint_warnsOfKeysThatNeverAnswer_repeatsLeftoversAndCaseTwins_butPasses) {
    writeBase({
        "ПРИВЕТ^Здравствуй.;", // line 2
        "ПРИВЕТЛИВ^Спасибо.;", // line 3: begins with the key of line 2
        "АБ^Да.;",             // line 4
        "ААБ^Нет.;",           // line 5: the scan finds АБ in ААБ only after a break
        "КАК^Так.;",           // line 6
        "ТАК КАК^Вот.;",       // line 7: holds КАК, and no partial match of it runs in
        "ЖДУ^",                // line 8: waits for answers, so hides nothing
        "ЖДУ ТЕБЯ^Иду.;",      // line 9
        "мяу^Мур.;",           // line 10: the upper-cased phrase never holds it
        "ПРИВ^Ага.;",          // line 11: shorter than the key that holds it
        "hello^Привет.;",      // line 12: Latin letters are not upper-cased
    });
    write("W1.Dat", {"Да.", "Да.", "Нет.", "Да."});
    write("W2.Dat", {"Ответ.", "Ответ."});
    // Both leftovers start with a dot and carry a base file's name, with or without a middle part.
    // notes.saving lacks that form and must draw no warning, as the total of 8 below confirms.
    std::ofstream(dir_ / "Base" / ".Words.Dat.saving") << "half";
    std::ofstream(dir_ / "Base" / ".W1.Dat.x7gq2b8k3m.saving") << "half";
    std::ofstream(dir_ / "Base" / "notes.saving") << "mine";
    // w2.dat and the empty BASE folder each twin a name in another letter case; the expected
    // warnings name the spelling that is read.
    fs::copy_file(dir_ / "Base" / "W2.Dat", dir_ / "Base" / "w2.dat");
    fs::create_directory(dir_ / "BASE");

    const ToolResult run = runCheck(dir_);

    // Warnings alone leave the exit status at 0.
    EXPECT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> expected = {
        "warning: Base/.Words.Dat.saving: a temporary file left by an interrupted save\n",
        "warning: Base/.W1.Dat.x7gq2b8k3m.saving: a temporary file left by an interrupted save\n",
        "warning: names that differ only by letter case: W2.Dat w2.dat; Quelta reads W2.Dat\n",
        "warning: names that differ only by letter case: BASE Base; Quelta reads Base\n",
        "warning: Words.Dat line 3: the key \"ПРИВЕТЛИВ\" never answers: the key \"ПРИВЕТ\" of "
        "line 2 is found first in every phrase that holds it\n",
        "warning: Words.Dat line 7: the key \"ТАК КАК\" never answers: the key \"КАК\" of line 6 "
        "is found first in every phrase that holds it\n",
        "warning: Words.Dat line 10: the key \"мяу\" never answers: it holds a lower-case "
        "letter, and phrases are upper-cased before the search\n",
        "warning: W1.Dat line 4: the same as line 2: \"Да.\"\n",
        "No problem found.\n8 warnings.\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    std::size_t warnings = 0;
    // Each search starts one past the last hit, so every "warning:" is counted once.
    for (std::size_t at = run.out.find("warning:"); at != std::string::npos;
         at = run.out.find("warning:", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 8u) << run.out;
}

TEST_F(CheckToolTest, problemsAndWarnings_areToldApart) {
    // A repeated key and a line without "^" give one warning and one problem. The problem alone
    // sets status 1, and the summary uses the singular forms.
    writeBase({"ПРИВЕТ^Здравствуй.;", "ПРИВЕТ^Привет.;", "БЕЗ ЗНАКА"});
    const ToolResult run = runCheck(dir_);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("problem: Words.Dat line 4: no \"^\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("warning: Words.Dat line 3: the key \"ПРИВЕТ\" never answers"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1 problem found.\n1 warning.\n"), std::string::npos) << run.out;
}

// A file cut off, as by a full disk or a copy broken off: reading goes as far as it can, and
// check says where the file ends too early.
TEST_F(CheckToolTest, cutFiles_areWarnedAbout_andReadAsFarAsTheyGo) {
    writeBase({"ПРИВЕТ^Здравствуй.;", "КАК ДЕЛА?^Хорошо.;", "ПОКА^До встречи.;"});
    write("W2.Dat", {"Заголовок.", "Ну-ну.", "Вот как.", "Так-так."});
    // Keeps only the first keep bytes of a Base file, as a write that was broken off would.
    const auto cut = [this](const std::string& name, std::size_t keep) {
        const fs::path file = dir_ / "Base" / name;
        std::string bytes = quelta::test::readFile(file);
        quelta::test::writeFile(file, bytes.substr(0, keep));
    };
    // Words.Dat right after the paragraph mark of its third line, W2.Dat inside its third line.
    const std::string words = quelta::test::readFile(dir_ / "Base/Words.Dat");
    std::size_t afterThird = 0;
    // Each search starts after the previous mark. 6 is the length of backslash, "par", CR and LF,
    // so afterThird ends just past the third mark: the header and the first two records are kept,
    // and ПОКА is dropped.
    for (int marks = 0; marks < 3; ++marks)
        afterThird = words.find("\\par\r\n", afterThird) + 6;
    cut("Words.Dat", afterThird);
    const std::string w2 = quelta::test::readFile(dir_ / "Base/W2.Dat");
    // This cut falls inside W2.Dat's third line rather than at a line end, so a line warning is
    // expected for W2.Dat but none for Words.Dat.
    cut("W2.Dat", w2.find("\\'ea\\'e0\\'ea")); // in the middle of "Вот как."

    const ToolResult run = runCheck(dir_);

    // A cut file is read as far as it goes and is only warned about: exit status 0 with three
    // warnings. W2.Dat keeps its header, Ну-ну. and the partial third line, hence 3 lines.
    EXPECT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> expected = {
        "warning: Words.Dat: the document ends without its closing brace: the file may have been "
        "cut off\n",
        "Words.Dat: 2 records, 2 answers, 0 keys still without answers\n",
        "warning: W2.Dat: the document ends without its closing brace: the file may have been "
        "cut off\n",
        "warning: W2.Dat line 3: the file ends in the middle of this line: it may have been cut "
        "off\n",
        "W2.Dat: 3 lines\n",
        "No problem found.\n3 warnings.\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // Words.Dat was cut at a line end, so no line of it is reported.
    EXPECT_EQ(run.out.find("Words.Dat line"), std::string::npos) << run.out;
}

// "WordsDat" for Words.Dat.
std::string fileTestName(const testing::TestParamInfo<std::string>& info) {
    // The dot is removed to build the test name from the file name. Every name passed here must
    // contain a dot: find would otherwise give npos, and erase would throw std::out_of_range.
    std::string name = info.param;
    name.erase(name.find('.'), 1);
    return name;
}

// Parametrised by a base file name, and shares the Base that CheckToolTest builds.
class MissingFileTest : public CheckToolTest, public testing::WithParamInterface<std::string> {};

TEST_P(MissingFileTest, missingFile_isReportedAndFailsTheCheck) {
    writeBase({"ПРИВЕТ^Здравствуй.;"});
    // writeBase writes every file first, so only the parameter's file is missing.
    fs::remove(dir_ / "Base" / GetParam());

    const ToolResult run = runCheck(dir_, {"."});

    EXPECT_EQ(run.status, 1) << run.out;
    const std::string expected =
        GetParam() + ": Cannot open file " + quelta::store::phraseFilePath(GetParam()) + "\n";
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    // Only that file is a problem; the others are still read and checked.
    EXPECT_NE(run.out.find("1 problem found.\n"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(EachBaseFile, MissingFileTest, testing::ValuesIn(baseFiles), fileTestName);

class EmptyFileTest : public CheckToolTest, public testing::WithParamInterface<std::string> {};

TEST_P(EmptyFileTest, zeroByteFile_isAProblem) {
    writeBase({"ПРИВЕТ^Здравствуй.;"});
    // Opening with trunc and closing at once leaves a file of zero bytes. This differs from the
    // next test, which saves a document that holds no line.
    std::ofstream(dir_ / "Base" / GetParam(), std::ios::trunc).close();

    const ToolResult run = runCheck(dir_);

    EXPECT_EQ(run.status, 1) << run.out;
    const std::string expected =
        "problem: " + GetParam() + ": the file is empty (0 bytes), without even its header line\n";
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    EXPECT_NE(run.out.find("1 problem found.\n"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(EachBaseFile, EmptyFileTest, testing::ValuesIn(baseFiles), fileTestName);

TEST_F(CheckToolTest, documentWithoutLines_isAProblem) {
    writeBase({"ПРИВЕТ^Здравствуй.;"});
    // Saving an empty list still writes a document, so the file has bytes but no line, a different
    // problem from a zero-byte file.
    write("W2.Dat", {});

    const ToolResult run = runCheck(dir_);

    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("problem: W2.Dat: the file holds no line, not even its header line\n"),
              std::string::npos)
        << run.out;
}

TEST_F(CheckToolTest, fileNamesInAnotherLetterCase_areAccepted) {
    writeBase({"ПРИВЕТ^Здравствуй.;"});
    // Both the file and its folder change letter case, yet the summary still names Words.Dat, so
    // the lookup ignores case.
    fs::rename(dir_ / "Base" / "Words.Dat", dir_ / "Base" / "WORDS.DAT");
    fs::rename(dir_ / "Base", dir_ / "base");

    const ToolResult run = runCheck(dir_);

    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Words.Dat: 1 record, 1 answer,"), std::string::npos) << run.out;
}

TEST_F(CheckToolTest, folderWithoutBase_failsTheCheck) {
    fs::remove_all(dir_ / "Base");

    const ToolResult run = runCheck(dir_);

    EXPECT_EQ(run.status, 1) << run.out;
    // With no DIR given, the working folder is named ".".
    EXPECT_NE(run.out.find("No folder Base in ."), std::string::npos) << run.out;
}

TEST_F(CheckToolTest, wordList_showsTheFormsEachKeyAnswersFromInside_withoutFailingTheCheck) {
    writeBase({"ЗАРАБОТ^Про заработок.;", "РАБОТ^Про работу.;", "ПОКА^Пока!;"});
    // As a spelling dictionary's expansion prints them: the forms of a word on one line.
    std::ofstream(dir_ / "forms.txt") << "работа работы обработка\nзаработок\nпока показать "
                                         "опока\nлето 日本\n";

    const ToolResult run = runCheck(dir_, {"--words", (dir_ / "forms.txt").string()});

    // Traps are reported but do not fail the check.
    EXPECT_EQ(run.status, 0) << run.out;
    for (const std::string& expected :
         {"Word forms: 8 from " + (dir_ / "forms.txt").string() +
              " (1 words skipped: Windows-1251 cannot write them)\n",
          std::string("trap: Words.Dat line 2: \"ЗАРАБОТ\" begins 1 longer word forms: "
                      "ЗАРАБОТОК\n"),
          std::string("trap: Words.Dat line 3: \"РАБОТ\" is found inside 1 word forms: "
                      "ОБРАБОТКА\n"),
          std::string("trap: Words.Dat line 3: \"РАБОТ\" begins 2 longer word forms: "
                      "РАБОТА РАБОТЫ\n"),
          std::string("trap: Words.Dat line 4: \"ПОКА\" is found inside 1 word forms: ОПОКА\n"),
          std::string("Traps: 2 keys found inside 2 word forms, 3 keys beginning 4 longer "
                      "ones.\n"),
          std::string("All is well.\n")})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

TEST_F(CheckToolTest, wordList_showsAFewFormsUnlessAllAreAskedFor) {
    writeBase({"ИГРА^Про игры.;"});
    std::string forms;
    // Ten forms of one verb, each holding ИГРА inside, written on one line.
    for (const char* prefix : {"вы", "об", "до", "за", "на", "от", "пере", "по", "про", "раз"})
        forms += std::string(prefix) + "играть ";
    std::ofstream(dir_ / "forms.txt") << forms;
    const std::string list = (dir_ / "forms.txt").string();

    const ToolResult some = runCheck(dir_, {"--words", list});
    const ToolResult all = runCheck(dir_, {dir_.string(), "--words", list, "--all"});

    // Without --all, eight forms are shown and the rest are counted. The expected order is
    // shortest first, then alphabetical: seven eight-letter forms, then ПРОИГРАТЬ, leaving
    // РАЗИГРАТЬ and ПЕРЕИГРАТЬ as the 10 - 8 = 2 more.
    EXPECT_NE(some.out.find("found inside 10 word forms: ВЫИГРАТЬ ДОИГРАТЬ ЗАИГРАТЬ НАИГРАТЬ "
                            "ОБИГРАТЬ ОТИГРАТЬ ПОИГРАТЬ ПРОИГРАТЬ and 2 more\n"),
              std::string::npos)
        << some.out;
    // With --all every form is printed, and DIR may come before --words.
    EXPECT_NE(all.out.find("ПОИГРАТЬ ПРОИГРАТЬ РАЗИГРАТЬ ПЕРЕИГРАТЬ\n"), std::string::npos)
        << all.out;
}

TEST_F(CheckToolTest, wordListMisuse_isAUsageError) {
    writeBase({"ПРИВЕТ^Здравствуй.;"});
    // --all without --words, --words without a list, and a list that does not exist.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--all"}, {"--words"}, {"--words", "no-such-list.txt"}}) {
        const ToolResult run = runCheck(dir_, args);
        EXPECT_EQ(run.status, 2) << run.out;
        // Misuse is caught before checking starts, so no "Checking" line is printed.
        EXPECT_EQ(run.out.find("Checking"), std::string::npos) << run.out;
    }
}

// People name the folder Base itself, or run the check inside it: that Base is checked.
TEST_F(CheckToolTest, theFolderBaseItself_isChecked) {
    writeBase({"ПРИВЕТ^Здравствуй.;"});
    fs::rename(dir_ / "Base", dir_ / "base");
    // Each run names the renamed base folder a different way: relative, with a trailing slash,
    // absolute from the root, and from inside it with no argument or with ".".
    const struct {
        fs::path workDir;
        std::vector<std::string> args;
    } runs[] = {{dir_, {"base"}},
                {dir_, {"base/"}},
                {"/", {(dir_ / "base").string()}},
                {dir_ / "base", {}},
                {dir_ / "base", {"."}}};
    for (const auto& [workDir, args] : runs) {
        const ToolResult run = runCheck(workDir, args);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("Words.Dat: 1 record, 1 answer,"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("All is well.\n"), std::string::npos) << run.out;
    }
}

TEST_F(CheckToolTest, copyOfABaseUnderAnotherName_saysWhatToGive) {
    writeBase({"ПРИВЕТ^Здравствуй.;"});
    fs::rename(dir_ / "Base", dir_ / "Base-copy");

    const ToolResult run = runCheck(dir_, {"Base-copy"});
    EXPECT_EQ(run.status, 1) << run.out;
    // The whole output is pinned: one line telling the user to give the folder that holds Base,
    // followed by the count.
    EXPECT_EQ(run.out, "No folder Base in Base-copy: give the working folder that holds Base\n"
                       "1 problem found.\n");
}

TEST_F(CheckToolTest, moreThanOneFolder_isAUsageError) {
    const ToolResult run = runCheck(dir_, {"a", "b"});

    EXPECT_EQ(run.status, 2) << run.out;
    // Two folders give status 2 and the usage line.
    EXPECT_NE(run.out.find("Usage: quelta-base check [--words LIST [--all]] [DIR]"),
              std::string::npos)
        << run.out;
}

} // namespace
