// SPDX-License-Identifier: MIT
// A phrase file with no lines gets its shipped header line before the first line is added, so
// that nothing learned into it is taken for the header and lost.
#include "engine/ShippedHeaders.h"

#include "EngineTestSupport.h"
#include "store/BaseFiles.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;
using test::DialogueTest;
using test::toKnowledgeBase;
using Lines = std::vector<std::string>;

TEST(ShippedHeaders, eachIsTheFirstLineOfTheShippedFile) {
    for (std::string_view name : store::baseFileNames) {
        const Lines shipped = store::loadPhraseFile(store::phraseFilePath(name), QUELTA_SOURCE_DIR);
        ASSERT_FALSE(shipped.empty()) << name;
        EXPECT_EQ(shippedHeader(name), shipped.front()) << name;
    }
    EXPECT_EQ(shippedHeader("words.dat"), shippedHeader(store::knowledgeBaseFile));
    EXPECT_EQ(shippedHeader("Other.Dat"), "");
}

// The header of `name` as the Base ships it, for the expectations.
std::string header(std::string_view name) {
    return std::string(shippedHeader(name));
}

// How a file without lines is left on disk.
enum class Emptiness { ZeroBytes, DocumentWithoutLines };

struct EmptyFileCase {
    const char* name;
    Emptiness emptiness;
};

void PrintTo(const EmptyFileCase& c, std::ostream* os) {
    *os << c.name;
}

class EmptyFileTable : public DialogueTest, public testing::WithParamInterface<EmptyFileCase> {
protected:
    void empty(std::string_view name) {
        if (GetParam().emptiness == Emptiness::ZeroBytes)
            base.writePlain(name, {});
        else
            base.write(name, {});
    }
};

TEST_P(EmptyFileTable, learningIntoAnEmptyKnowledgeBase_keepsTheNewKeyAfterTheHeader) {
    empty("Words.Dat");
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Ну.");
    say("щщ странный файл", {toKnowledgeBase, 0});
    EXPECT_EQ(base.read("Words.Dat"), (Lines{header("Words.Dat"), cp("ЩЩ СТРАННЫЙ ФАЙЛ.^")}));
}

TEST_P(EmptyFileTable, filingIntoAnEmptyList_keepsThePhraseAfterTheHeader) {
    empty("W1.Dat");
    empty("W2.Dat");
    // After a reply with a question the phrase is filed into W1.Dat, after any other into
    // W2.Dat; a phrase ending in "?" draws its reply from W1.Dat, any other from W2.Dat.
    dialogue.state.PrevReply = cp("Ну как?");
    say("щщ странный файл", {toKnowledgeBase}); // nothing to draw from the empty W2.Dat
    EXPECT_EQ(base.read("W1.Dat"), (Lines{header("W1.Dat"), cp("Щщ странный файл.")}));

    dialogue.state.PrevReply = cp("Ну.");
    say("ъъ другой файл?", {toKnowledgeBase, 1});
    EXPECT_EQ(base.read("W2.Dat"), (Lines{header("W2.Dat"), cp("Ъъ другой файл?")}));
}

TEST_P(EmptyFileTable, logBlockIntoAnEmptyLog_comesAfterTheHeader) {
    empty("Log.Quelta");
    dialogue.appendLogBlock("15.12.2026", "17:05:09");
    const Lines log = base.read("Log.Quelta");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], header("Log.Quelta"));
    EXPECT_EQ(log[1], ""); // the block's own first line
    EXPECT_EQ(log[2], std::string(80, '-'));
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, EmptyFileTable,
    testing::Values(EmptyFileCase{"zeroBytes", Emptiness::ZeroBytes},
                    EmptyFileCase{"documentWithoutLines", Emptiness::DocumentWithoutLines}),
    [](const testing::TestParamInfo<EmptyFileCase>& info) { return info.param.name; });

TEST_F(DialogueTest, fileWithItsHeaderOnly_getsNoSecondHeader) {
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Ну.");
    say("щщ странный файл", {toKnowledgeBase, 0});
    EXPECT_EQ(base.read("Words.Dat"), (Lines{"header", cp("ЩЩ СТРАННЫЙ ФАЙЛ.^")}));
    EXPECT_EQ(base.read("W2.Dat"), (Lines{"header", cp("Щщ странный файл.")}));
}

} // namespace
} // namespace quelta::engine
