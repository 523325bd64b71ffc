// SPDX-License-Identifier: MIT
// The index of TaughtLines finds exactly the records a pass over every record finds.
#include "engine/TaughtLines.h"

#include "engine/KnowledgeBaseLookup.h"
#include "engine/KnowledgeBaseRecord.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quelta::engine {
namespace {

using Lines = std::vector<std::string>;

// Texts over a few characters, so that keys repeat, overlap and run into PhraseScan's way of
// not backing up ("AAB" is not found in "AAAB").
class SmallTexts {
public:
    std::string text(std::size_t longest) {
        std::string result;
        const std::size_t length = 1 + next() % longest;
        for (std::size_t i = 0; i < length; ++i)
            result += "AAB ."[next() % 5];
        return result;
    }
    std::string record() {
        std::string record = text(4) + "^";
        for (std::uint32_t answers = next() % 3; answers > 0; --answers)
            record += "x;";
        return record;
    }
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }

private:
    std::uint64_t state_ = 42;
};

// The first record with answers found in any form by a pass over every record; 0 for none.
std::size_t firstFoundByAPass(const Lines& lines, const Lines& forms) {
    std::size_t first = 0;
    for (const std::string& form : forms) {
        const auto found = static_cast<std::size_t>(firstRecordFoundIn(lines, form));
        if (found != 0 && (first == 0 || found < first))
            first = found;
    }
    return first;
}

std::vector<std::size_t> keyedByAPass(const Lines& lines, const std::string& key) {
    std::vector<std::size_t> keyed;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (recordKeyLength(lines[i]) == key.size() && lines[i].starts_with(key))
            keyed.push_back(i);
    return keyed;
}

TEST(TaughtLines, findsWhatAPassOverEveryRecordFinds_asLinesComeAndGo) {
    SmallTexts texts;
    Lines lines = {"header"};
    for (int i = 0; i < 40; ++i)
        lines.push_back(texts.record());
    TaughtLines taught(lines);
    for (int round = 0; round < 3000; ++round) {
        // The forms a phrase is taught under all begin with its key.
        const std::string key = texts.text(6);
        const Lines forms = {key, key + texts.text(3), key + texts.text(2)};
        const TaughtLines::Found found = taught.find(forms, key);
        ASSERT_EQ(found.answering, firstFoundByAPass(lines, forms)) << round;
        ASSERT_EQ(found.keyed, keyedByAPass(lines, key)) << round;
        // Take one line away and put another in, as teaching does.
        const std::size_t gone = 1 + texts.next() % (lines.size() - 1);
        taught.erase(gone);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(gone));
        const std::size_t at = 1 + texts.next() % lines.size();
        const std::string record = texts.record();
        taught.insert(at, record);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), record);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(taught.text(i), lines[i]);
}

TEST(TaughtLines, change_namesEachStretchTakenAwayOrTaught) {
    const Lines loaded = {"h", "A^x;", "B^x;", "C^x;"};
    TaughtLines taught(loaded);
    taught.erase(2);          // B
    taught.insert(1, "N^y;"); // before A
    taught.insert(4, "E^y;"); // at the end
    const FileChange change = taught.changeFrom("Words.Dat", loaded);
    EXPECT_EQ(change.lines, (Lines{"h", "N^y;", "A^x;", "C^x;", "E^y;"}));
    EXPECT_EQ(change.hunks,
              (std::vector<LineHunk>{{1, {}, {"N^y;"}}, {2, {"B^x;"}, {}}, {4, {}, {"E^y;"}}}));
}

} // namespace
} // namespace quelta::engine
