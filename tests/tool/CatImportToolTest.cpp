// SPDX-License-Identifier: MIT
// Runs "quelta-base cat" and "quelta-base import" as a user does, in a working folder of
// their own.
#include "ToolRun.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using quelta::test::readFile;
using quelta::test::ToolResult;
using quelta::test::writeFile;

class CatImportToolTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder holding an empty Base and nothing else.
    void SetUp() override { fs::create_directory(dir_ / "Base"); }

    // Runs quelta-base with `args` in the working folder, `input` on standard input.
    ToolResult run(const std::vector<std::string>& args, const std::string& input = "") {
        return quelta::test::runQueltaBase(dir_, args, input);
    }

    // folder_ is declared before dir_, so dir_ is taken from a folder that already exists.
    const quelta::test::TempFolder folder_{"quelta-tool"};
    const fs::path dir_ = folder_.path();
};

TEST_F(CatImportToolTest, cat_printsAnotherProgramsRtfAsUtf8Lines) {
    // The expected output is the text file kept beside the RTF fixture in the source tree.
    const fs::path fixtures = fs::path(QUELTA_SOURCE_DIR) / "tests/store/fixtures";
    const ToolResult result = run({"cat", (fixtures / "libreoffice-writer.rtf").string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, readFile(fixtures / "libreoffice-writer.txt"));
    EXPECT_EQ(result.err, "");
}

TEST_F(CatImportToolTest, cat_ofPlainTextFile_matchesNamesWithoutRegardToCase) {
    writeFile(dir_ / "Base/Povtor.Dat",
              "\xD7\xF2\xEE?\r\n\xD1\xED\xEE\xE2\xE0?\r\n"); // Что? Снова?
    // The path asked for differs in case from the one written, yet cat finds the file; its CR LF
    // line ends come out as LF.
    const ToolResult result = run({"cat", "BASE/POVTOR.DAT"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Что?\nСнова?\n");
}

TEST_F(CatImportToolTest, importThenCat_givesTheSameText) {
    // Braces, a backslash and a tab must survive RTF escaping, the dash, № and € must survive
    // Windows-1251, and the doubled final newline must keep a last empty line.
    const std::string text = "Заголовок\nПРИВЕТ^Здравствуй;Привет;\n\n{скобки} \\ и\tтаб — № €\n\n";
    writeFile(dir_ / "words.txt", text);
    const ToolResult imported = run({"import", "words.txt", "Base/Words.Dat"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(readFile(dir_ / "Base/Words.Dat").starts_with("{\\rtf1"));

    // The program loads exactly these lines.
    const Lines loaded = quelta::store::loadPhraseFile("Base/Words.Dat", dir_);
    // The five lines are the header, the key record, the empty line, the line with braces, and the
    // empty line made by the closing "\n\n".
    ASSERT_EQ(loaded.size(), 5u);
    // The loader gives Windows-1251 bytes, so the expected line is converted before comparing.
    EXPECT_EQ(loaded[1], quelta::store::utf8ToCp1251("ПРИВЕТ^Здравствуй;Привет;"));
    EXPECT_EQ(loaded[4], "");

    const ToolResult cat = run({"cat", "base/words.dat"});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out, text);
}

TEST_F(CatImportToolTest, import_readsStandardInputAndAnyLineEnd) {
    // "-" takes the text from standard input; the UTF-8 byte order mark is dropped, and CR LF, a
    // lone CR and a missing final line end each close a line.
    const ToolResult imported = run({"import", "-", "Base/W1.Dat"}, "\xEF\xBB\xBF"
                                                                    "a\r\nб\rв");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(run({"cat", "Base/W1.Dat"}).out, "a\nб\nв\n");
}

TEST_F(CatImportToolTest, import_ofTextOutsideWindows1251_namesLineAndColumnAndWritesNothing) {
    writeFile(dir_ / "Base/Words.Dat", "old\r\n");
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The column counts characters, not bytes: in "да ✓" the mark is the fourth character, though
    // it starts at the sixth byte.
    const Case cases[] = {
        {"missing character", "ok\nда ✓\n",
         "quelta-base import: in.txt: line 2, column 4: the character U+2713 has no "
         "Windows-1251 code; nothing was written\n"},
        {"invalid UTF-8", "\xFF\n",
         "quelta-base import: in.txt: line 1, column 1: invalid UTF-8; nothing was written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir_ / "in.txt", c.text);
        const ToolResult result = run({"import", "in.txt", "Base/Words.Dat"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message);
        // After each refusal the earlier content is still there, byte for byte.
        EXPECT_EQ(readFile(dir_ / "Base/Words.Dat"), "old\r\n");
    }
}

TEST_F(CatImportToolTest, misuseAndFailingFiles_giveMessagesAndNonZeroStatus) {
    writeFile(dir_ / "in.txt", "x\n");
    writeFile(dir_ / "Base/Words.Dat", "old\r\n");
    // The file is made read-only so that the last case, which imports onto it, must fail.
    fs::permissions(dir_ / "Base/Words.Dat", fs::perms(0444));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errStart;
    };
    // Misuse of the command line gives status 2 and failing files give status 1; only the start of
    // each message is compared, so the usage text may go on.
    const Case cases[] = {
        {{}, 2, "Usage: quelta-base COMMAND"},
        {{"frobnicate"}, 2, "quelta-base: unknown command 'frobnicate'"},
        {{"cat"}, 2, "quelta-base cat: expected one FILE"},
        {{"cat", "a", "b"}, 2, "quelta-base cat: expected one FILE"},
        {{"import", "in.txt"}, 2, "quelta-base import: expected TEXT and FILE"},
        {{"cat", "Base/Nope.Dat"}, 1, "quelta-base cat: Cannot open file Base/Nope.Dat\n"},
        {{"import", "nope.txt", "Base/X.Dat"}, 1, "quelta-base import: cannot read nope.txt\n"},
        {{"import", "in.txt", "Nope/X.Dat"},
         1,
         "quelta-base import: Cannot create file Nope/X.Dat\n"},
        {{"import", "in.txt", "Base/Words.Dat"},
         1,
         "quelta-base import: Cannot create file Base/Words.Dat\n"},
    };
    for (const auto& c : cases) {
        const ToolResult result = run(c.args);
        // The trace names only the command, or nothing when no arguments are given.
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.err.starts_with(c.errStart)) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // Checked after all the cases: no failed run replaced the read-only file.
    EXPECT_EQ(readFile(dir_ / "Base/Words.Dat"), "old\r\n");
    // Neither the unreadable input nor the missing folder leaves an X.Dat behind.
    EXPECT_FALSE(fs::exists(dir_ / "Base/X.Dat"));
}

TEST_F(CatImportToolTest, help_describesTheCommands) {
    // The help of the tool and of each command goes to standard output with status 0.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"cat", "--help"}, {"import", "--help"}}) {
        const ToolResult result = run(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.out.starts_with("Usage: quelta-base")) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

} // namespace
