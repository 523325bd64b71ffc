// SPDX-License-Identifier: MIT
#pragma once

#include "engine/Colors.h"
#include "engine/Dialogue.h"
#include "engine/Random.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TempBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quelta::test {

using namespace quelta::store;
using namespace quelta::engine;

// Windows-1251 text from a UTF-8 literal.
inline std::string cp(const std::string& utf8) {
    return utf8ToCp1251(utf8);
}

inline std::vector<std::string> cpLines(const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const auto& line : utf8Lines)
        lines.push_back(cp(line));
    return lines;
}

// The message a missing or unwritable phrase file gives.
inline std::string cannotOpen(const std::string& name) {
    return "Cannot open file " + phraseFilePath(name);
}
inline std::string cannotCreate(const std::string& name) {
    return "Cannot create file " + phraseFilePath(name);
}

// A dialogue on a temporary Base, with scripted chance and the start colours of the window.
class DialogueTest : public testing::Test {
protected:
    DialogueTest() : dialogue(base.dir, random) {
        dialogue.state.UserColor = startUserColor;
        dialogue.state.CpuColor = startCpuColor;
    }

    // Says `utf8` with the given draws; expects every draw to be used.
    ExchangeOutcome say(const std::string& utf8, const std::vector<int>& draws) {
        random.script(draws);
        const ExchangeOutcome outcome = dialogue.exchange(cp(utf8));
        EXPECT_TRUE(random.allDrawn()) << "not every scripted draw was used";
        return outcome;
    }

    TempBase base;
    ScriptedRandom random;
    Dialogue dialogue;
};

// Draws of the reply choice (d - 1): one that goes to the knowledge base whatever the length,
// and one that makes the long-phrase test.
constexpr int toKnowledgeBase = 1; // d = 2
constexpr int longPhraseTest = 0;  // d = 1

} // namespace quelta::test
