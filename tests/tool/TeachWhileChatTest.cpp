// SPDX-License-Identifier: MIT
// "quelta-base teach --file" with thousands of pairs while a "quelta-base chat" learns in the
// same Base: every pair and every learned phrase is kept.
#include "ToolRun.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using quelta::store::utf8ToCp1251;

constexpr int pairCount = 10000;
constexpr int chatPhrases = 40;

// The lines of the chat's input it reported as refused because the Base was busy; any other
// report fails the test.
std::set<int> refusedAsBusy(const std::string& err) {
    std::set<int> lines;
    std::istringstream reports(err);
    for (std::string report; std::getline(reports, report);) {
        int line = 0;
        const bool busy = std::sscanf(report.c_str(), "quelta-base chat: line %d:", &line) == 1 &&
                          report.find(quelta::store::lockFileName) != std::string::npos;
        EXPECT_TRUE(busy) << report;
        lines.insert(line);
    }
    return lines;
}

std::string numbered(const char* format, int number) {
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

TEST(TeachWhileChat, pairsFileAndChatInOneBase_loseNothingOnEitherSide) {
    const quelta::test::TempFolder folder("quelta-teach-chat");
    const fs::path home = folder.path();
    fs::create_directory(home / "Base");
    for (const char* name :
         {"Words.Dat", "W1.Dat", "Povtor.Dat", "X.Dat", "BigString.Dat", "Pause.Dat", "Log.Quelta"})
        quelta::store::savePhraseFile(std::string("Base/") + name, {"header"}, home);
    quelta::store::savePhraseFile("Base/W2.Dat", {"header", utf8ToCp1251("Ясно.")}, home);
    std::string pairs;
    for (int i = 0; i < pairCount; ++i)
        pairs +=
            numbered("ученик номер %05d спрашивает\t", i) + numbered("ответ ученику %05d.\n", i);
    quelta::test::writeFile(home / "pairs.tsv", pairs);
    std::string talk;
    for (int i = 0; i < chatPhrases; ++i)
        talk += numbered("писатель номер %03d конец\n", i);

    quelta::test::ToolResult chat;
    std::thread chatting([&] { chat = quelta::test::runQueltaBase(home, {"chat"}, talk); });
    const auto taught = quelta::test::runQueltaBase(home, {"teach", "--file", "pairs.tsv"});
    chatting.join();
    EXPECT_EQ(taught.status, 0) << taught.err;
    // A chat line that finds the Base held past its wait (a slow, sanitized build on a busy
    // machine) is refused and reported, never half learned: it is left out of what must be kept.
    const std::set<int> refused = refusedAsBusy(chat.err);
    EXPECT_EQ(chat.status, refused.empty() ? 0 : 1) << chat.err;

    const Lines words = quelta::store::loadPhraseFile("Base/Words.Dat", home);
    const Lines list = quelta::store::loadPhraseFile("Base/W2.Dat", home);
    int pairsKept = 0;
    for (int i = 0; i < pairCount; ++i) {
        const std::string record = utf8ToCp1251(numbered("УЧЕНИК НОМЕР %05d СПРАШИВАЕТ^", i) +
                                                numbered("ответ ученику %05d.;", i));
        pairsKept += std::count(words.begin(), words.end(), record) == 1 ? 1 : 0;
    }
    // The first phrase said answers no earlier reply, so it is neither filed nor learned.
    int phrasesKept = 0, phrasesToKeep = 0;
    bool firstSaid = false;
    for (int i = 0; i < chatPhrases; ++i) {
        if (refused.contains(i + 1))
            continue;
        if (!std::exchange(firstSaid, true))
            continue;
        ++phrasesToKeep;
        const std::string key = utf8ToCp1251(numbered("ПИСАТЕЛЬ НОМЕР %03d КОНЕЦ.^", i));
        const std::string filed = utf8ToCp1251(numbered("Писатель номер %03d конец.", i));
        const bool isKey = std::count_if(words.begin(), words.end(), [&](const auto& line) {
                               return line.starts_with(key);
                           }) == 1;
        const bool inList = std::count(list.begin(), list.end(), filed) == 1;
        phrasesKept += isKey && inList ? 1 : 0;
    }
    EXPECT_EQ(pairsKept, pairCount);
    EXPECT_EQ(phrasesKept, phrasesToKeep);
    RecordProperty("pairsKept", pairsKept);
    RecordProperty("phrasesKept", phrasesKept);
    RecordProperty("phrasesRefusedAsBusy", static_cast<int>(refused.size()));

    const auto check = quelta::test::runQueltaBase(home, {"check"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("All is well."), std::string::npos) << check.out;
}

} // namespace
