// SPDX-License-Identifier: MIT
// Text from a user, or from a phrase file, reaches the terminal with its control characters
// escaped; a phrase argument holding one is refused as the window and chat refuse it; and each
// command's --help lists every exit status it has.
#include "tool/TerminalText.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using quelta::test::ToolResult;
using quelta::tool::quotedTerminalText;
using quelta::tool::terminalText;

// `utf8` is the input bytes; `shown` and `quoted` are the expected results of terminalText and
// quotedTerminalText on them.
struct EscapeCase {
    const char* name;
    std::string utf8;
    std::string shown;
    std::string quoted;
};

// gtest prints a parameter with this when a case fails; printing only the name keeps the raw
// control bytes in the case out of the test log.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapeTable : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTable, controlCharactersAndBrokenUtf8_areEscaped) {
    EXPECT_EQ(terminalText(GetParam().utf8), GetParam().shown);
    EXPECT_EQ(quotedTerminalText(GetParam().utf8), GetParam().quoted);
}

// Escapes are written as \xHH in uppercase, except CR, LF and tab, which use \r, \n and \t. A C1
// control, two bytes in UTF-8, becomes one \x escape of its code point, while stray bytes of
// broken UTF-8 are escaped one by one. Only the quoted form adds quotes and escapes `"` and `\`.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeTable,
    testing::Values(
        EscapeCase{"plainCyrillic", "Привет, мир!", "Привет, мир!", "\"Привет, мир!\""},
        EscapeCase{"escapeSequence", "a\x1B[31mb", "a\\x1B[31mb", "\"a\\x1B[31mb\""},
        EscapeCase{"lineBreaksAndTab", "a\r\nb\tc", "a\\r\\nb\\tc", "\"a\\r\\nb\\tc\""},
        EscapeCase{"nulAndDelete", std::string("a\0b\x7F", 4), "a\\x00b\\x7F", "\"a\\x00b\\x7F\""},
        // C1 controls: U+009B is a one-character CSI on some terminals; U+0098 is the code
        // page's byte without a character.
        EscapeCase{"c1Controls",
                   "\xC2\x9B"
                   "1m\xC2\x98",
                   "\\x9B1m\\x98", "\"\\x9B1m\\x98\""},
        EscapeCase{"brokenUtf8", "a\x9B\xC3(\xE0\x80\x80", "a\\x9B\\xC3(\\xE0\\x80\\x80",
                   "\"a\\x9B\\xC3(\\xE0\\x80\\x80\""},
        EscapeCase{"cutAtTheEnd", "ok\xD0", "ok\\xD0", "\"ok\\xD0\""},
        EscapeCase{"quoteAndBackslash", "say \"a\\b\"", "say \"a\\b\"", "\"say \\\"a\\\\b\\\"\""},
        EscapeCase{"fourByteCharacter", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80",
                   "\"\xF0\x9F\x98\x80\""}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// Whether `text` would act on a terminal: a control character other than the line ends the
// program itself writes, raw or in UTF-8.
bool reachesTheTerminal(const std::string& text) {
    // Scans byte by byte; a bare byte of 0x80 or above alone does not count, because escaped
    // output never needs one to act.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // LF is allowed because the program ends its own lines with it; every other C0 byte and
        // DEL is flagged.
        if ((c < 0x20 && c != '\n') || c == 0x7F)
            return true;
        // A C1 control in UTF-8 is 0xC2 followed by 0x80–0x9F; `i + 1 < text.size()` keeps a
        // trailing 0xC2 from reading past the end.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// The fixture plants control characters in the phrase files: ESC sequences in answers, a tab
// inside a key and an OSC sequence in W2.Dat. It does this so that printing any of them unescaped
// would fail.
class TerminalSafety : public testing::Test {
protected:
    TerminalSafety() {
        fs::create_directory(home / "Base");
        write("Words.Dat", {"Ключи",                              // line 1
                            "ПРИВЕТ^Здравствуй\x1B[2J!;",         // line 2
                            "КТО\tТЫ^Пока.;",                     // line 3
                            "ЛОМАНАЯ ЗАПИСЬ^без\x1B[31m конца"}); // line 4
        write("W1.Dat", {"Что?"});
        write("W2.Dat", {"Ну-ну.", "Эхо\x1B]0;title\x07."});
        for (const char* name : {"Povtor.Dat", "X.Dat", "BigString.Dat", "Pause.Dat"})
            write(name, {"Ответ."});
        write("Log.Quelta", {"Журнал"});
    }

    void write(const std::string& name, const Lines& utf8Lines) const {
        quelta::test::writePhraseFile(home, name, utf8Lines);
    }

    // Every run in this fixture checks both streams for raw control characters, so each test also
    // proves that nothing reached the terminal.
    ToolResult run(const std::vector<std::string>& args, const std::string& input = {}) const {
        const ToolResult result = quelta::test::runQueltaBase(home, args, input);
        EXPECT_FALSE(reachesTheTerminal(result.out)) << result.out;
        EXPECT_FALSE(reachesTheTerminal(result.err)) << result.err;
        return result;
    }

    // `folder` is declared first because `home` is initialized from it.
    const quelta::test::TempFolder folder{"quelta-terminal"};
    const fs::path home = folder.path();
};

// Each expected position counts characters: "\xC2\x98" is one character, U+0098, reported as 0x98
// at position 7. The message must be followed by a blank line and the usage text.
TEST_F(TerminalSafety, phraseArgumentWithAControlCharacter_isRefusedByEveryCommand) {
    const std::pair<std::string, std::string> phrases[] = {
        {"при\x1B[31mвет", "0x1B at position 4"}, {"при\nвет", "0x0A at position 4"},
        {"\tпривет", "0x09 at position 1"},       {"привет\x7F", "0x7F at position 7"},
        {"привет\xC2\x98", "0x98 at position 7"},
    };
    for (const char* command : {"why", "find", "forget"}) {
        for (const auto& [phrase, where] : phrases) {
            const ToolResult result = run({command, phrase});
            EXPECT_EQ(result.status, 2) << command << " " << where;
            EXPECT_EQ(result.out, "");
            EXPECT_TRUE(result.err.starts_with(std::string("quelta-base ") + command +
                                               ": the text holds the control character " + where +
                                               "\n\nUsage:"))
                << result.err;
        }
    }
}

// Text read from a phrase file is printed with its ESC escaped, in find's raw record line and in
// why's answer alike.
TEST_F(TerminalSafety, linesOfThePhraseFiles_arePrintedEscaped) {
    const ToolResult find = run({"find", "здравствуй"});
    EXPECT_EQ(find.status, 0) << find.err;
    EXPECT_EQ(find.out, "Words.Dat line 2: ПРИВЕТ^Здравствуй\\x1B[2J!;\n");

    const ToolResult why = run({"why", "привет"});
    EXPECT_EQ(why.status, 0) << why.err;
    EXPECT_EQ(why.out, "Words.Dat line 2: ПРИВЕТ\n  Здравствуй\\x1B[2J!\n");

    // The same tab is handled two ways: refused with status 2 when typed as an argument, shown as
    // \t when it comes from a file.
    const ToolResult whoAreYou = run({"why", "кто\tты"});
    EXPECT_EQ(whoAreYou.status, 2); // typed, the tab is refused ...
    const ToolResult key = run({"find", "пока"});
    EXPECT_EQ(key.out, "Words.Dat line 3: КТО\\tТЫ^Пока.;\n"); // ... in a file, shown

    // Check exits 1 for the unclosed record and quotes its answer escaped.
    const ToolResult check = run({"check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("Words.Dat line 4: the last answer is not closed by \";\": "
                             "\"без\\x1B[31m конца\""),
              std::string::npos)
        << check.out;
}

// A dry run exits 0 and only says what it would remove; the key's tab appears as \t.
TEST_F(TerminalSafety, forget_namesARecordsKeyEscaped) {
    const ToolResult result = run({"forget", "--dry-run", "пока"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Words.Dat line 3: would remove the answer \"Пока.\" of the key \"КТО\\tТЫ\"\n");
}

// W2.Dat is rewritten so the OSC line is its only line; the expected reply is that line, with ESC
// and BEL escaped.
TEST_F(TerminalSafety, chat_printsAReplyEscaped) {
    write("W2.Dat", {"Эхо\x1B]0;title\x07."});
    const ToolResult result = run({"chat"}, "хм\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Эхо\\x1B]0;title\\x07.\n");
}

// Each command escapes what it echoes: a folder, a command name, a file path, an import source.
// Exit statuses differ by command: a missing folder is status 2 for why but 1 for check.
TEST_F(TerminalSafety, argumentsEchoedInMessages_areEscaped) {
    const ToolResult why = run({"why", "привет", "no\x1B[2Jwhere"});
    EXPECT_EQ(why.status, 2);
    EXPECT_EQ(why.err, "quelta-base why: no folder no\\x1B[2Jwhere\n");

    const ToolResult unknown = run({"fo\x1Brget"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.starts_with("quelta-base: unknown command 'fo\\x1Brget'\n"))
        << unknown.err;

    const ToolResult cat = run({"cat", "Base/no\x1B[2J.Dat"});
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.err, "quelta-base cat: Cannot open file Base/no\\x1B[2J.Dat\n");

    const ToolResult check = run({"check", "no\nwhere"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, "quelta-base check: no folder no\\nwhere\n");

    const ToolResult import = run({"import", "no\x1B.txt", "Base/X.Dat"});
    EXPECT_EQ(import.status, 1);
    EXPECT_EQ(import.err, "quelta-base import: cannot read no\\x1B.txt\n");
}

// Every command names each of its exit statuses in its --help; the main --help (the source of
// the manual page) names them too.
TEST(CommandHelp, listsEveryExitStatus) {
    // The empty entry stands for the top-level --help, with no command given.
    const quelta::test::TempFolder folder{"quelta-help"};
    for (const char* command : {"cat", "import", "chat", "check", "why", "find", "forget", ""}) {
        const std::vector<std::string> args =
            *command ? std::vector<std::string>{command, "--help"} : Lines{"--help"};
        const ToolResult help = quelta::test::runQueltaBase(folder.path(), args);
        EXPECT_EQ(help.status, 0) << command;
        // The search for the three statuses starts at the "Exit status:" block, so a "0", "1" or
        // "2" elsewhere in the help does not count.
        const std::size_t block = help.out.find("\nExit status:\n");
        ASSERT_NE(block, std::string::npos) << command << "\n" << help.out;
        for (const char* status : {"\n  0   ", "\n  1   ", "\n  2   "})
            EXPECT_NE(help.out.find(status, block), std::string::npos)
                << command << " lacks" << status << "\n"
                << help.out;
    }
}

} // namespace
