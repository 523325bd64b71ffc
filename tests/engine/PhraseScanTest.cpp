// SPDX-License-Identifier: MIT
#include "engine/PhraseScan.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;

struct ScanCase {
    const char* text;
    const char* word;
    bool found;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << "«" << c.text << "» with «" << c.word << "»";
}

class PhraseScanTable : public testing::TestWithParam<ScanCase> {};

TEST_P(PhraseScanTable, findsWordOnlyByASingleForwardPass) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(PhraseScan(cp(c.text), cp(c.word)), c.found)
        << "text «" << c.text << "», word «" << c.word << "»";
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PhraseScanTable,
    testing::Values(ScanCase{"ТЫ ДУРА", "ДУРА", true}, // found at the text's last character
                    ScanCase{"ДДУРА", "ДУРА", false}, // the breaking Д is not tried as a new start
                    ScanCase{"ДУДУРА", "ДУРА", false}, // the occurrence begins at the breaking Д
                    ScanCase{"ДДУРА ДУРА", "ДУРА", true}, // a later occurrence is still found
                    ScanCase{"АААБ", "ААБ", false},       // begins inside the broken partial match
                    ScanCase{"БЛЯ", "БЛЯ ", false},       // the end of the text matches no space
                    ScanCase{"КАК ДЕЛА", "?", false}, ScanCase{"КАК ДЕЛА?", "?", true},
                    ScanCase{"ПОДЛОДКА", "ПОДЛ", true}, // inside a longer word
                    ScanCase{"ДУРА", "ДУРА", true}, ScanCase{"ДУР", "ДУРА", false},
                    ScanCase{"дура", "ДУРА", false}, // bytes are compared: case counts
                    ScanCase{"", "А", false}, ScanCase{"А", "", false}));

} // namespace
} // namespace quelta::engine
