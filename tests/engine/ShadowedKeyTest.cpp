// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"
#include "engine/PhraseScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelta::engine {
namespace {

using test::cp;

struct ShadowCase {
    const char* earlier;
    const char* later;
    bool alwaysFirst;
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << "«" << c.earlier << "» before «" << c.later << "»";
}

class ShadowTable : public testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowTable, earlierKeyIsFoundInEveryPhraseThatHoldsTheLaterOne) {
    const ShadowCase& c = GetParam();
    EXPECT_EQ(phraseScanAlwaysFindsFirst(cp(c.earlier), cp(c.later)), c.alwaysFirst);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ShadowTable,
    testing::Values(ShadowCase{"ПРИВЕТ", "ПРИВЕТЛИВ", true}, // a key that begins with it
                    ShadowCase{"ПРИВЕТ", "ПРИВЕТ", true},    // the same key again
                    ShadowCase{"КАК", "ТАК КАК", true},      // inside, after a clean start
                    ShadowCase{"ПОКА", "ПОКАТАЛИСЬ", true},
                    ShadowCase{"АБ", "ААБ", false}, // inside, after a broken match
                    ShadowCase{"ААБ", "АААБ", false},
                    ShadowCase{"ПРИВЕТЛИВ", "ПРИВЕТ", false}, // longer than the later key
                    ShadowCase{"А У ТЕБЯ", "ДРУЗЬЯ", false},  // unrelated
                    ShadowCase{"ДЕЛА", "КАК ДЕЛА", true},
                    // «ТЫ» inside «КТО ТЫ»: the Т of КТО cannot leave the scan of ТЫ half way
                    // into the second word's start.
                    ShadowCase{"ТЫ", "КТО ТЫ", true}, ShadowCase{"", "А", false},
                    ShadowCase{"А", "", false}));

// Every word of up to three letters over two letters, against every text of up to nine
// letters over three: the answer must agree with running both scans over each text.
TEST(ShadowedKey, agreesWithEveryShortText) {
    std::vector<std::string> words;
    for (std::size_t length = 1; length <= 3; ++length)
        for (unsigned bits = 0; bits < (1u << length); ++bits) {
            std::string word;
            for (std::size_t i = 0; i < length; ++i)
                word += (bits >> i) & 1u ? 'b' : 'a';
            words.push_back(word);
        }
    std::vector<std::string> texts{""};
    for (std::size_t from = 0; texts.back().size() < 9;) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (const char c : {'a', 'b', 'c'})
                texts.push_back(texts[i] + c);
        from = to;
    }
    for (const std::string& earlier : words)
        for (const std::string& later : words) {
            bool counterexample = false;
            for (const std::string& text : texts)
                if (PhraseScan(text, later) && !PhraseScan(text, earlier)) {
                    counterexample = true;
                    break;
                }
            EXPECT_EQ(phraseScanAlwaysFindsFirst(earlier, later), !counterexample)
                << earlier << " before " << later;
        }
}

} // namespace
} // namespace quelta::engine
