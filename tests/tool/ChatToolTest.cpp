// SPDX-License-Identifier: MIT
// Talks with "quelta-base chat" through a pipe, as a user's script does, on a Base of its own.
// Every phrase file that a reply is drawn from either holds one line or is not drawn from, so
// each reply is known in advance whatever the clock seeds.
#include "ToolRun.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Talk = quelta::test::ToolResult;

Lines splitLines(const std::string& text) {
    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class ChatTool : public testing::Test {
protected:
    ChatTool() {
        fs::create_directory(home / "Base");
        write("Words.Dat", {"Ключи и ответы", "КАК ДЕЛА?^Хорошо.;", "ХОРОШО.^"});
        write("W1.Dat", {"Что-что?"});
        write("W2.Dat", {"Ну-ну."});
        write("Povtor.Dat", {"Ты это уже говорил."});
        write("X.Dat", {"Не груби."});
        write("BigString.Dat", {"Как много букв."});
        write("Pause.Dat", {"Ну что молчишь?"});
        write("Log.Quelta", {"Журнал"});
    }

    void write(const std::string& name, const Lines& utf8Lines) const {
        Lines lines;
        for (const auto& line : utf8Lines)
            lines.push_back(quelta::store::utf8ToCp1251(line));
        quelta::store::savePhraseFile("Base/" + name, lines, home);
    }

    // Runs quelta-base in `folder` (the test's home by default) under the C locale, with
    // `input` piped to it.
    Talk run(const std::vector<std::string>& arguments, const std::string& input,
             const fs::path& folder = {}) const {
        return quelta::test::runQueltaBase(folder.empty() ? home : folder, arguments, input,
                                           {"LC_ALL=C"});
    }
    Talk chat(const std::string& input) const { return run({"chat"}, input); }

    // What "quelta-base cat" shows of a phrase file.
    Lines cat(const std::string& name) const {
        return splitLines(run({"cat", "Base/" + name}, "").out);
    }

    // The lines of the last block of the dialogue log, from its empty first line.
    Lines lastLogBlock() const {
        const Lines log = cat("Log.Quelta");
        auto start = log.end();
        for (auto it = log.begin(); it != log.end(); ++it)
            if (it->empty())
                start = it;
        return Lines(start, log.end());
    }

    const quelta::test::TempFolder folder{"quelta-chat"};
    const fs::path home = folder.path();
};

TEST_F(ChatTool, talk_learnsAnAnswerThatALaterPhraseGets_andEndsWithAFarewell) {
    const Talk talk = chat("как дела?\n"
                           "а у тебя\n"
                           "хорошо.\n"
                           "пока\n"
                           "это уже не сказано\n");

    EXPECT_EQ(talk.status, 0) << talk.err;
    EXPECT_EQ(talk.err, "");
    const Lines replies = splitLines(talk.out);
    ASSERT_EQ(replies.size(), 4u) << talk.out;
    EXPECT_EQ(replies[0], "Хорошо.");   // from the knowledge base
    EXPECT_EQ(replies[1], "Ну-ну.");    // from W2.Dat; the phrase is learned
    EXPECT_EQ(replies[2], "А у тебя."); // the answer just learned
    EXPECT_TRUE(replies[3] == "Ну-ну." || replies[3] == "А у тебя.") << replies[3];

    EXPECT_EQ(cat("Words.Dat"), (Lines{"Ключи и ответы", "КАК ДЕЛА?^Хорошо.;", "ХОРОШО.^А у тебя.;",
                                       "ПОКА.^", "А У ТЕБЯ.^Пока.;"}));
    EXPECT_EQ(cat("W2.Dat"), (Lines{"Ну-ну.", "А у тебя.", "Пока."}));
    EXPECT_EQ(cat("W1.Dat"), (Lines{"Что-что?"}));

    const Lines block = lastLogBlock();
    ASSERT_EQ(block.size(), 15u) << talk.out;
    EXPECT_EQ(block[1], std::string(80, '-'));
    EXPECT_EQ(block[5], "//Загружено фраз выученных программой: 4");
    EXPECT_EQ(Lines(block.begin() + 6, block.begin() + 8),
              (Lines{"USER:     Как дела?", "CPU:     Хорошо."}));
    EXPECT_EQ(block[12], "USER:     Пока.");
    EXPECT_EQ(block[14], std::string(53, '='));
}

// The first line of a phrase file is its header, which no search reads: an empty file gets its
// shipped header line before anything learned goes in.
TEST_F(ChatTool, emptyKnowledgeBase_keepsTheFirstKeyLearned) {
    std::ofstream(home / "Base" / "Words.Dat", std::ios::trunc).close(); // 0 bytes
    const Talk talk = chat("привет\nщщ странный файл\n");
    EXPECT_EQ(talk.status, 0) << talk.err;

    EXPECT_EQ(cat("Words.Dat"),
              (Lines{"Я многое знаю, но ещё больше хочу узнать от тебя.", "ЩЩ СТРАННЫЙ ФАЙЛ.^"}));
    const Talk forget = run({"forget", "щщ странный файл"}, "");
    EXPECT_EQ(forget.status, 0) << forget.err;
    EXPECT_EQ(forget.out.substr(0, forget.out.find('\n')),
              "Words.Dat line 2: removed the record of the key \"ЩЩ СТРАННЫЙ ФАЙЛ.\"");
}

TEST_F(ChatTool, emptyPhraseList_keepsTheFirstPhraseFiled) {
    std::ofstream(home / "Base" / "W2.Dat", std::ios::trunc).close(); // 0 bytes
    const Talk talk = chat("как дела?\nщщ странный файл\n");
    EXPECT_EQ(talk.status, 0) << talk.err;

    EXPECT_EQ(cat("W2.Dat"), (Lines{"Интересно, расскажи ещё.", "Щщ странный файл."}));
}

TEST_F(ChatTool, endOfInput_writesTheLogBlockWithTheLocalesDateAndTime) {
    const Talk talk = chat("как дела?");

    EXPECT_EQ(talk.status, 0) << talk.err;
    EXPECT_EQ(talk.out, "Хорошо.\n");
    const Lines block = lastLogBlock();
    ASSERT_EQ(block.size(), 9u);
    // The C locale writes its short date as MM/DD/YY and its long time as HH:MM:SS.
    EXPECT_TRUE(std::regex_match(
        block[3],
        std::regex(" {22}Дата - \\d\\d/\\d\\d/\\d\\d   \\|   Время -\\d\\d:\\d\\d:\\d\\d")))
        << block[3];
    EXPECT_EQ(block[2], std::string(22, ' ') + std::string(30, '_'));
    EXPECT_EQ(block[4], std::string(22, ' ') + std::string(30, '~'));
    EXPECT_EQ(cat("Log.Quelta").front(), "Журнал");
}

TEST_F(ChatTool, emptyLines_sayNothing_andLineEndsAndAByteOrderMarkAreTakenOff) {
    const Talk talk = chat("\xEF\xBB\xBF\n\r\nкак дела?\r\n\n");
    EXPECT_EQ(talk.status, 0) << talk.err;
    EXPECT_EQ(talk.out, "Хорошо.\n");
    EXPECT_EQ(lastLogBlock().size(), 9u); // one exchange in the transcript
}

TEST_F(ChatTool, lineThatCannotBeSaid_isReportedAndTheTalkGoesOn) {
    fs::remove(home / "Base/Povtor.Dat");
    const Talk talk = chat("как дела?\n"
                           "Как дела?\n"                  // a repeat: Povtor.Dat is missing
                           "日本\n"                       // no Windows-1251 code
                           + std::string(256, 'a') + "\n" // longer than the input line
                           + "хорошо.\n");

    EXPECT_EQ(talk.status, 1);
    EXPECT_EQ(talk.out, "Хорошо.\nНу-ну.\n");
    EXPECT_EQ(talk.err, "quelta-base chat: line 2: Cannot open file Base/Povtor.Dat\n"
                        "quelta-base chat: line 3: not said: character U+65E5 at position 1 has "
                        "no Windows-1251 code\n"
                        "quelta-base chat: line 4: not said: the phrase has 256 characters, the "
                        "input line holds at most 255\n");
    // The failed repeat was not shown, so the transcript holds the two exchanges said.
    const Lines block = lastLogBlock();
    ASSERT_EQ(block.size(), 11u);
    EXPECT_EQ(block[8], "USER:     Хорошо.");
}

TEST_F(ChatTool, missingDialogueLog_isReported) {
    fs::remove(home / "Base/Log.Quelta");
    const Talk talk = chat("как дела?\n");
    EXPECT_EQ(talk.status, 1);
    EXPECT_EQ(talk.out, "Хорошо.\n");
    EXPECT_EQ(talk.err, "quelta-base chat: the dialogue log was not written: Cannot open file "
                        "Base/Log.Quelta\n");
}

TEST_F(ChatTool, folderArgument_namesTheBaseToTalkWith) {
    const fs::path elsewhere = home / "elsewhere";
    fs::create_directory(elsewhere);
    const Talk talk = run({"chat", home.string()}, "как дела?\n", elsewhere);
    EXPECT_EQ(talk.status, 0) << talk.err;
    EXPECT_EQ(talk.out, "Хорошо.\n");

    const Talk missing = run({"chat", (home / "nowhere").string()}, "как дела?\n");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("no folder"), std::string::npos) << missing.err;
}

} // namespace

namespace {

TEST_F(ChatTool, controlCharacterInALine_isReported_andNothingOfItIsLearned) {
    const Lines wordsBefore = cat("Words.Dat");
    const Talk talk = chat("как\rдела?\n"
                           "раз\x1b[31mдва\n"
                           "раз\tдва\n" +
                           std::string("раз\0два\n", 14) + "как дела?\n");
    EXPECT_EQ(talk.status, 1);
    EXPECT_EQ(talk.out, "Хорошо.\n");
    EXPECT_EQ(talk.err,
              "quelta-base chat: line 1: The phrase holds the control character 0x0D at position "
              "4; nothing was said\n"
              "quelta-base chat: line 2: The phrase holds the control character 0x1B at position "
              "4; nothing was said\n"
              "quelta-base chat: line 3: The phrase holds the control character 0x09 at position "
              "4; nothing was said\n"
              "quelta-base chat: line 4: The phrase holds the control character 0x00 at position "
              "4; nothing was said\n");
    EXPECT_EQ(cat("Words.Dat"), wordsBefore);
    EXPECT_EQ(cat("W2.Dat"), Lines{"Ну-ну."});
    const Talk after = run({"check"}, "");
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.out.find("warning"), std::string::npos) << after.out;
}

TEST_F(ChatTool, endlessLine_isRefusedAsItIsRead_andTheTalkGoesOn) {
    const Talk talk = chat(std::string(8 << 20, '\0') + "\nкак дела?\n");
    EXPECT_EQ(talk.status, 1);
    EXPECT_EQ(talk.out, "Хорошо.\n");
    EXPECT_EQ(talk.err, "quelta-base chat: line 1: not said: the line is longer than 1028 bytes\n");
}

TEST_F(ChatTool, unusableFolder_failsWithAClearMessage) {
    fs::create_symlink("loop", home / "loop");
    const std::string overLong = "/" + std::string(5000, 'x');
    for (const std::string& dir : {(home / "loop").string(), overLong}) {
        const Talk talk = run({"chat", dir}, "как дела?\n");
        EXPECT_EQ(talk.status, 1) << dir.substr(0, 40);
        EXPECT_EQ(talk.out, "");
        EXPECT_EQ(talk.err.rfind("quelta-base chat: cannot use the folder ", 0), 0) << talk.err;
    }
}

TEST_F(ChatTool, fifoForAPhraseFile_failsAtOnce) {
    fs::remove(home / "Base/W2.Dat");
    ASSERT_EQ(::mkfifo((home / "Base/W2.Dat").c_str(), 0644), 0);
    const Talk talk = chat("привет\n");
    EXPECT_EQ(talk.status, 1);
    EXPECT_EQ(talk.err, "quelta-base chat: line 1: Cannot open file Base/W2.Dat\n");
    const Talk cat = run({"cat", "Base/W2.Dat"}, "");
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(cat.err, "quelta-base cat: Cannot open file Base/W2.Dat\n");
}

TEST_F(ChatTool, leftoverOfAnInterruptedSave_isReportedByCheck_andClearedByTheNextTalk) {
    std::ofstream(home / "Base/.Words.Dat.a1b2c3d4e5.saving") << "half a save";
    const Talk before = run({"check"}, "");
    // Reading past it is safe, so it is a warning, not a problem.
    EXPECT_EQ(before.status, 0);
    EXPECT_NE(before.out.find("warning: Base/.Words.Dat.a1b2c3d4e5.saving: a temporary file left "
                              "by an interrupted save\n"),
              std::string::npos)
        << before.out;
    EXPECT_NE(before.out.find("1 warning."), std::string::npos) << before.out;

    EXPECT_EQ(chat("как дела?\n").status, 0);
    EXPECT_FALSE(fs::exists(home / "Base/.Words.Dat.a1b2c3d4e5.saving"));
    EXPECT_EQ(run({"check"}, "").status, 0);
}

// Only our own leftovers are cleared: a user's file that merely ends in ".saving" stays, and
// check does not call it a leftover.
TEST_F(ChatTool, usersFileNamedLikeALeftover_isKeptByTheTalk_andNotReportedByCheck) {
    std::ofstream(home / "Base/.notes.saving") << "notes";
    EXPECT_EQ(chat("как дела?\n").status, 0);
    std::ifstream kept(home / "Base/.notes.saving");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "notes");
    const Talk check = run({"check"}, "");
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out.find(".notes.saving"), std::string::npos) << check.out;
}

} // namespace
