// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"
#include "engine/KnowledgeBaseLookup.h"
#include "engine/KnowledgeBaseRecord.h"
#include "engine/PhraseScan.h"

#include <gtest/gtest.h>

#include <random>

namespace quelta::engine {
namespace {

using Lines = std::vector<std::string>;

// The searches as plain loops over every record, reading each key in full: what the faster
// searches must answer for every knowledge base and every phrase.
int firstRecordFoundInByFullScan(const Lines& lines, std::string_view phrase) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view record = lines[i];
        const auto keyLength = recordKeyLength(record);
        if (!keyLength || recordHasNoAnswers(record, *keyLength))
            continue;
        if (PhraseScan(phrase, record.substr(0, *keyLength)))
            return static_cast<int>(i);
    }
    return 0;
}

int firstRecordWithKeyByFullScan(const Lines& lines, std::string_view key) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto keyLength = recordKeyLength(lines[i]);
        if (keyLength && std::string_view(lines[i]).substr(0, *keyLength) == key)
            return static_cast<int>(i);
    }
    return 0;
}

// Phrases, keys and records from a small alphabet of Cyrillic and Latin letters, spaces and
// punctuation, the record's own "^" and ";" included, so that keys often occur in phrases, in
// part or after a broken partial match.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    std::string text(std::size_t maxLength) {
        std::string result;
        for (std::size_t n = below(maxLength + 1); n > 0; --n) {
            const char c = alphabet_[below(alphabet_.size())];
            result.append(below(4) == 0 ? 3 : 1, c); // runs of a repeated character
        }
        return result;
    }

    // A key drawn from the phrase (at its start, its end or inside), altered at its end, or free.
    std::string key(const std::string& phrase) {
        const std::size_t kind = below(5);
        if (kind < 3 && !phrase.empty()) {
            const std::size_t length = 1 + below(std::min<std::size_t>(phrase.size(), 6));
            const std::size_t start = kind == 0   ? 0
                                      : kind == 1 ? phrase.size() - length
                                                  : below(phrase.size() - length + 1);
            return phrase.substr(start, length);
        }
        if (kind == 3 && !phrase.empty()) {
            std::string altered =
                phrase.substr(0, 1 + below(std::min<std::size_t>(phrase.size(), 5)));
            altered.back() = alphabet_[below(alphabet_.size())];
            return altered;
        }
        return text(5);
    }

    // A record line for `key`: with answers, waiting for answers, without "^", or a bare line.
    std::string record(const std::string& key) {
        switch (below(8)) {
        case 0:
            return key + "^";
        case 1:
            return key;
        case 2:
            return text(1);
        default:
            return key + "^" + text(6) + ";" + (below(2) ? text(4) + ";" : "");
        }
    }

    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

private:
    std::mt19937 random_;
    const std::string alphabet_ = test::cp("АБДУРЯ") + " .?!,;^ab";
};

TEST(KeySearchTest, recordFoundInPhrase_isTheFullScansRecord) {
    Generator generate(20261216);
    int hits = 0;
    int misses = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string phrase = generate.text(24);
        Lines lines{"header"};
        for (std::size_t n = generate.below(12); n > 0; --n)
            lines.push_back(generate.record(generate.key(phrase)));
        const int expected = firstRecordFoundInByFullScan(lines, phrase);
        ASSERT_EQ(firstRecordFoundIn(lines, phrase), expected)
            << "phrase «" << phrase << "» in " << ::testing::PrintToString(lines);
        ++(expected ? hits : misses);
    }
    // Both outcomes were compared many times.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

TEST(KeySearchTest, recordWithKey_isTheFullScansRecord) {
    Generator generate(7);
    int hits = 0;
    int misses = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string phrase = generate.text(8);
        Lines lines{"header"};
        for (std::size_t n = generate.below(12); n > 0; --n)
            lines.push_back(generate.record(generate.key(phrase)));
        for (const std::string& key : {phrase, generate.key(phrase), std::string()}) {
            const int expected = firstRecordWithKeyByFullScan(lines, key);
            ASSERT_EQ(firstRecordWithKey(lines, key), expected)
                << "key «" << key << "» in " << ::testing::PrintToString(lines);
            ++(expected ? hits : misses);
        }
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

// Whatever PhraseScan finds, the filter lets through its first one and first two characters.
TEST(KeySearchTest, filter_neverRejectsAWordThatTheScanFinds) {
    Generator generate(11);
    int found = 0;
    for (int trial = 0; trial < 50000; ++trial) {
        const std::string phrase = generate.text(24);
        const PhraseScanFilter filter(phrase);
        const std::string word = generate.key(phrase);
        if (!PhraseScan(phrase, word))
            continue;
        ++found;
        EXPECT_TRUE(filter.mayBegin(std::string_view(word).substr(0, 1))) << phrase << " " << word;
        EXPECT_TRUE(filter.mayBegin(std::string_view(word).substr(0, 2))) << phrase << " " << word;
    }
    EXPECT_GT(found, 1000);
}

TEST(KeySearchTest, filter_rejectsBeginningsNotInThePhrase) {
    const PhraseScanFilter filter(test::cp("ДУРА Б"));
    EXPECT_FALSE(filter.mayBegin(test::cp("Я")));
    EXPECT_FALSE(filter.mayBegin(test::cp("АД"))); // both characters are there, not together
    EXPECT_FALSE(filter.mayBegin(test::cp("Б "))); // the end of the phrase is no space
    EXPECT_TRUE(filter.mayBegin(test::cp("А ")));
    EXPECT_TRUE(filter.mayBegin(test::cp("Б")));
}

} // namespace
} // namespace quelta::engine
