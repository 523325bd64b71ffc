// SPDX-License-Identifier: MIT
// The short keys of the shipped knowledge base against every word form of the Russian spelling
// dictionary: no key answers more forms, from inside them or as part of a longer word, than
// were reviewed, so that a new key cannot bring an unreviewed trap back.
#include "EngineTestSupport.h"
#include "engine/KeyTraps.h"
#include "store/BaseFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace quelta::engine {
namespace {

// Every word form of Debian's Russian spelling dictionary (package aspell-ru), as UTF-8 text.
std::string russianWordForms() {
    const std::unique_ptr<FILE, int (*)(FILE*)> expansion(
        popen("aspell -l ru dump master 2>/dev/null | aspell -l ru expand 2>/dev/null", "r"),
        pclose);
    std::string text;
    if (!expansion)
        return text;
    char buffer[1 << 16];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, expansion.get())) > 0;)
        text.append(buffer, read);
    return text;
}

struct ReviewedCounts {
    std::size_t inside = 0;
    std::size_t longer = 0;
};

// KEY<TAB>inside<TAB>longer, the key in UTF-8.
std::map<std::string, ReviewedCounts> reviewedTraps() {
    std::ifstream in(std::string(QUELTA_SOURCE_DIR) + "/tests/engine/fixtures/ReviewedTraps.txt");
    std::map<std::string, ReviewedCounts> reviewed;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line.substr(line.find('\t') + 1));
        ReviewedCounts counts;
        fields >> counts.inside >> counts.longer;
        reviewed[test::cp(line.substr(0, line.find('\t')))] = counts;
    }
    return reviewed;
}

// The shortest few forms, the commonest words as a rule.
std::string someForms(std::vector<std::string> forms) {
    std::stable_sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
        return a.size() < b.size();
    });
    std::string text;
    for (std::size_t i = 0; i < forms.size() && i < 8; ++i)
        text += " " + store::cp1251ToUtf8(forms[i]);
    return text;
}

TEST(ReviewedTraps, noKeyAnswersMoreWordFormsThanWereReviewed) {
    const WordForms words = wordFormsOf(russianWordForms());
    ASSERT_GT(words.forms.size(), 1'000'000u)
        << "the Russian spelling dictionary is missing: install aspell-ru "
           "(scripts/install-deps --test does)";
    const auto reviewed = reviewedTraps();
    ASSERT_FALSE(reviewed.empty());
    store::LineList base;
    base.load(store::phraseFilePath(store::knowledgeBaseFile), QUELTA_SOURCE_DIR);

    for (const KeyTrap& trap : findKeyTraps(base.lines(), words.forms)) {
        const auto found = reviewed.find(trap.key);
        const ReviewedCounts counts = found == reviewed.end() ? ReviewedCounts{} : found->second;
        const std::string key = store::cp1251ToUtf8(trap.key);
        EXPECT_LE(trap.inside.size(), counts.inside)
            << "«" << key << "» is found inside unreviewed word forms, e.g."
            << someForms(trap.inside);
        EXPECT_LE(trap.longer.size(), counts.longer)
            << "«" << key << "» begins unreviewed longer word forms, e.g."
            << someForms(trap.longer);
    }
}

} // namespace
} // namespace quelta::engine
