// SPDX-License-Identifier: MIT
// Phrase files written by other programs load as the paragraphs they show.
#include "StoreTestSupport.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

namespace quelta::store {
namespace {

const std::filesystem::path fixtures = QUELTA_STORE_FIXTURES;

// Loads name.rtf and turns each line from Windows-1251 into UTF-8 with "\n" after it, so the lines
// "a" and "b" give "a\nb\n" and compare directly with the .txt file; a document with no lines
// gives "".
std::string loadAsUtf8(const std::string& name) {
    std::string text;
    for (const auto& line : loadPhraseFile((fixtures / (name + ".rtf")).string()))
        text += cp1251ToUtf8(line) + "\n";
    return text;
}

class RtfFixturesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RtfFixturesTest, loadsAsItsExpectedLines) {
    const std::string name = GetParam();
    EXPECT_EQ(loadAsUtf8(name), test::readFile(fixtures / (name + ".txt")));
}

// Documents saved by several writers, along with cut and brace-damaged ones.
INSTANTIATE_TEST_SUITE_P(Programs, RtfFixturesTest,
                         ::testing::Values("libreoffice-writer", "libreoffice-resaved",
                                           "libreoffice-formatted", "libreoffice-table",
                                           "libreoffice-western", "abiword-western",
                                           "abiword-page-break", "pandoc", "pandoc-table",
                                           "richedit-1251", "richedit-unclosed-last",
                                           "wordprocessor", "damaged-truncated", "damaged-braces"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "libreoffice-writer" becomes "libreoffice_writer".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace quelta::store
