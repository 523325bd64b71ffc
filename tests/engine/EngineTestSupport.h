#pragma once

#include "engine/Colors.h"
#include "engine/Dialogue.h"
#include "engine/Random.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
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

// Hands out exactly the draws a test scripts, in order, and counts the reseeds. A draw that
// was not scripted, or that is out of range, fails the test.
class ScriptedRandom : public Random {
public:
    void script(const std::vector<int>& draws) {
        draws_.insert(draws_.end(), draws.begin(), draws.end());
    }
    void reseed() override { ++reseeds; }
    int below(int n) override {
        if (n <= 0)
            return 0;
        asked.push_back(n);
        if (draws_.empty()) {
            ADD_FAILURE() << "unscripted draw below " << n;
            return 0;
        }
        const int draw = draws_.front();
        draws_.pop_front();
        EXPECT_LT(draw, n) << "scripted draw out of range";
        return draw % n;
    }
    bool allDrawn() const { return draws_.empty(); }

    int reseeds = 0;
    std::vector<int> asked; // the n of every draw, in order

private:
    std::deque<int> draws_;
};

// A temporary working folder holding a Base with every phrase file the dialogue uses.
class TempBase {
public:
    TempBase() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("quelta-engine-") + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Base");
        for (const char* file : {"Words.Dat", "W1.Dat", "W2.Dat", "Povtor.Dat", "X.Dat",
                                 "BigString.Dat", "Pause.Dat", "Log.Quelta"})
            write(file, {"header"});
    }
    ~TempBase() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    TempBase(const TempBase&) = delete;
    TempBase& operator=(const TempBase&) = delete;

    std::filesystem::path file(const std::string& name) const { return dir / "Base" / name; }
    void write(const std::string& name, const std::vector<std::string>& lines) const {
        savePhraseFile(phraseFilePath(name), lines, dir);
    }
    std::vector<std::string> read(const std::string& name) const {
        return loadPhraseFile(phraseFilePath(name), dir);
    }
    void remove(const std::string& name) const { std::filesystem::remove(file(name)); }
    // Takes away every write permission bit, which stops a save even when run as root.
    void makeReadOnly(const std::string& name) const {
        std::filesystem::permissions(file(name),
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }

    std::filesystem::path dir;
};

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
