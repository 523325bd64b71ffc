// SPDX-License-Identifier: MIT
#include "store/BaseFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

namespace quelta::store {
namespace {

// Casting each char through unsigned char keeps bytes at or above 0x80 out of std::tolower as
// negative values, which the C library does not accept; the copy leaves the argument untouched.
std::string lowerCase(std::string_view name) {
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Checks both the exact order of the eight names and that each one exists as a regular file under
// the source tree's Base folder, so a renamed file or a reordered array both fail here.
TEST(BaseFiles, theEightNames_areSpelledAsTheShippedBaseSpellsThem) {
    const std::array<std::string_view, 8> expected = {"Words.Dat",     "W1.Dat",    "W2.Dat",
                                                      "Povtor.Dat",    "X.Dat",     "Pause.Dat",
                                                      "BigString.Dat", "Log.Quelta"};
    EXPECT_EQ(baseFileNames, expected);
    for (std::string_view name : baseFileNames)
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(QUELTA_SOURCE_DIR) /
                                                     "Base" / std::string(name)))
            << name;
}

// The set keeps one entry per lower-cased name, so its size equals the array's only when no two
// names differ by case alone.
TEST(BaseFiles, names_areDistinctWithoutRegardToCase_andTheLowerCaseSpellingIsTheKnowledgeBase) {
    std::set<std::string> lower;
    for (std::string_view name : baseFileNames)
        lower.insert(lowerCase(name));
    EXPECT_EQ(lower.size(), baseFileNames.size());
    // This spelling lowers only the extension; the next check ties it to the knowledge base file
    // by comparing both fully lower-cased.
    EXPECT_EQ(knowledgeBaseLowerCaseSpelling, "Words.dat");
    EXPECT_EQ(lowerCase(knowledgeBaseLowerCaseSpelling), lowerCase(knowledgeBaseFile));
}

} // namespace
} // namespace quelta::store
