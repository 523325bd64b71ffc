// SPDX-License-Identifier: MIT
// Two "quelta-base chat" processes teach distinct phrases into one Base at the same time:
// every phrase is kept, whichever way saves make their temporary files.
#include "ToolRun.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using quelta::store::loadPhraseFile;
using quelta::store::utf8ToCp1251;

constexpr int phrasesPerWriter = 40;

// The phrases of one writer: none is a part of another, none asks a question, none is an
// insult, so each is filed into W2.Dat and learned as a key.
Lines phrasesOf(int writer) {
    Lines phrases;
    for (int i = 0; i < phrasesPerWriter; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        phrases.push_back("писатель " + std::to_string(writer) + " номер " + number + " конец");
    }
    return phrases;
}

// The upper case of the phrases' few letters.
std::string upper(std::string utf8) {
    const std::pair<const char*, const char*> letters[] = {
        {"п", "П"}, {"и", "И"}, {"с", "С"}, {"а", "А"}, {"т", "Т"}, {"е", "Е"}, {"л", "Л"},
        {"ь", "Ь"}, {"н", "Н"}, {"о", "О"}, {"м", "М"}, {"р", "Р"}, {"к", "К"}, {"ц", "Ц"}};
    for (const auto& [lower, capital] : letters)
        for (std::size_t at; (at = utf8.find(lower)) != std::string::npos;)
            utf8.replace(at, 2, capital);
    return utf8;
}

std::string asInput(const Lines& phrases) {
    std::string input;
    for (const auto& phrase : phrases)
        input += phrase + "\n";
    return input;
}

class TwoWriters : public testing::TestWithParam<bool> {
protected:
    TwoWriters() {
        fs::create_directory(home / "Base");
        for (const char* name : {"Words.Dat", "W1.Dat", "Povtor.Dat", "X.Dat", "BigString.Dat",
                                 "Pause.Dat", "Log.Quelta"})
            quelta::store::savePhraseFile(std::string("Base/") + name, {"header"}, home);
        quelta::store::savePhraseFile("Base/W2.Dat", {"header", utf8ToCp1251("Ясно.")}, home);
    }

    std::vector<std::string> environment() const {
        if (GetParam())
            return {"LC_ALL=C", "QUELTA_STORE_NAMED_TEMPORARY=1"};
        return {"LC_ALL=C"};
    }

    const quelta::test::TempFolder folder{"quelta-two-writers"};
    const fs::path home = folder.path();
};

TEST_P(TwoWriters, distinctPhrasesTaughtAtOnce_areAllKeptAsKeysAndListLines) {
    quelta::test::ToolResult results[2];
    std::thread second([&] {
        results[1] =
            quelta::test::runQueltaBase(home, {"chat"}, asInput(phrasesOf(2)), environment());
    });
    results[0] = quelta::test::runQueltaBase(home, {"chat"}, asInput(phrasesOf(1)), environment());
    second.join();
    for (const auto& result : results) {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
    }

    const Lines words = loadPhraseFile("Base/Words.Dat", home);
    const Lines list = loadPhraseFile("Base/W2.Dat", home);
    int taught = 0, keptAsKey = 0, keptInList = 0;
    for (int writer : {1, 2}) {
        const Lines phrases = phrasesOf(writer);
        // The first phrase of a talk answers no earlier reply, so it is neither filed nor
        // learned.
        for (std::size_t i = 1; i < phrases.size(); ++i) {
            ++taught;
            // Filed in its display form, learned in its key form.
            const std::string filed = utf8ToCp1251("П" + phrases[i].substr(2) + ".");
            const std::string key = utf8ToCp1251(upper(phrases[i]) + ".");
            const bool isKey = std::any_of(words.begin(), words.end(), [&](const auto& line) {
                return line.starts_with(key + "^");
            });
            const bool inList = std::find(list.begin(), list.end(), filed) != list.end();
            keptAsKey += isKey ? 1 : 0;
            keptInList += inList ? 1 : 0;
            EXPECT_TRUE(isKey) << phrases[i];
            EXPECT_TRUE(inList) << phrases[i];
        }
    }
    RecordProperty("taught", taught);
    RecordProperty("keptAsKey", keptAsKey);
    RecordProperty("keptInList", keptInList);

    const auto check = quelta::test::runQueltaBase(home, {"check"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("All is well."), std::string::npos) << check.out;
}

INSTANTIATE_TEST_SUITE_P(BothWays, TwoWriters, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "namedTemporary" : "unnamedTemporary";
                         });

} // namespace
