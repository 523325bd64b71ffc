// SPDX-License-Identifier: MIT
// The dialogue holds the Base's lock for each of its operations on the phrase files, and
// refuses a phrase that a phrase file could not hold as one line.
#include "EngineTestSupport.h"
#include "store/BaseLock.h"
#include "store/FileError.h"
#include "tests/support/SaveLockWatch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace quelta::engine {

using quelta::store::BaseBusyError;
using quelta::store::BaseLock;
using quelta::store::FileError;
using quelta::store::LockMode;
namespace {

using test::cp;
using test::cpLines;
using test::DialogueTest;

namespace fs = std::filesystem;

// This is how long the dialogue waits for the Base's lock before reporting it busy. Keeping it
// short lets the tests that hold the lock end quickly.
constexpr std::chrono::milliseconds shortWait{100};

// Every file of the Base with its bytes, to show that nothing was written.
std::map<std::string, std::string> baseBytes(const fs::path& dir) {
    // Every file under Base is read as raw bytes and keyed by name, so any write, new file or
    // removed file shows up as a difference.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir / "Base")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        files[entry.path().filename().string()] = content.str();
    }
    return files;
}

// A dialogue one exchange in, whose next phrase would be filed and learned.
class SharedBase : public DialogueTest {
protected:
    SharedBase() {
        base.write("W1.Dat", cpLines({"header", "Почему?"}));
        base.write("W2.Dat", cpLines({"header", "Ясно."}));
        base.write("Words.Dat", cpLines({"header", "ЯСНО.^"}));
        dialogue.lockWait = shortWait;
        // Each snapshot is taken after this first exchange. Every later refusal must leave the
        // files, view, transcript, state and reseed count exactly as they stand here.
        say("привет", {test::toKnowledgeBase, 1}); // "Ясно."
        before = baseBytes(base.dir);
        viewBefore = dialogue.RichEdit1.lines();
        transcriptBefore = dialogue.RichEdit4;
        stateBefore = dialogue.state;
        reseedsBefore = random.reseeds;
    }

    // The exchange of `phrase` fails with `message`, and nothing of it happened.
    void expectRefusedUntouched(const std::string& phrase, const std::string& message) {
        // Reaching the next line means the exchange returned normally. An exception not derived
        // from FileError escapes this helper and fails the test.
        try {
            dialogue.exchange(phrase);
            ADD_FAILURE() << "the exchange was not refused";
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), message);
        }
        // An unchanged reseed count shows the refusal came before the random source was touched.
        EXPECT_EQ(random.reseeds, reseedsBefore);
        EXPECT_EQ(dialogue.RichEdit1.lines(), viewBefore);
        EXPECT_EQ(dialogue.RichEdit4, transcriptBefore);
        EXPECT_EQ(dialogue.state.InputUpper, stateBefore.InputUpper);
        EXPECT_EQ(dialogue.state.LastReply, stateBefore.LastReply);
        EXPECT_EQ(dialogue.state.PrevReply, stateBefore.PrevReply);
        EXPECT_EQ(dialogue.state.PrevReplyUpper, stateBefore.PrevReplyUpper);
        EXPECT_EQ(dialogue.state.IdleTicks, stateBefore.IdleTicks);
        EXPECT_EQ(baseBytes(base.dir), before);
    }

    std::map<std::string, std::string> before;
    std::vector<ConversationView::Line> viewBefore;
    store::LineList transcriptBefore;
    ConversationState stateBefore;
    int reseedsBefore = 0;
};

// The name doubles as the gtest parameter name given in the instantiation below.
struct ControlCase {
    const char* name;
    std::string phrase;
    std::string message;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlCharacter : public SharedBase, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCharacter, phraseHoldingIt_isRefusedBeforeAnythingIsReadOrWritten) {
    expectRefusedUntouched(GetParam().phrase, GetParam().message);
}

// Positions are byte positions counted from 1. In "a\nb" the line feed is byte 2. After cp each
// Cyrillic letter is one byte, so the CR in «раз\rдва» is byte 4.
std::string refusal(const char* code, int position) {
    return std::string("The phrase holds the control character ") + code + " at position " +
           std::to_string(position) + "; nothing was said";
}

// 0x98 is refused alongside the ASCII controls because cp1251 assigns no character to it.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ControlCharacter,
    testing::Values(ControlCase{"loneCR", cp("раз\rдва"), refusal("0x0D", 4)},
                    ControlCase{"lineFeed", "a\nb", refusal("0x0A", 2)},
                    ControlCase{"nul", std::string("a\0b", 3), refusal("0x00", 2)},
                    ControlCase{"escape", "\x1B[31m", refusal("0x1B", 1)},
                    ControlCase{"tab", "a\tb", refusal("0x09", 2)},
                    ControlCase{"delete", "ab\x7F", refusal("0x7F", 3)},
                    ControlCase{"unmappedByte", "x\x98", refusal("0x98", 2)}),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// The bytes next to the refused ones are accepted: space after the controls, ~ before 0x7F, and
// 0x99 after 0x98.
TEST_F(SharedBase, printableCharactersAroundTheControlRange_areSaid) {
    random.script({test::toKnowledgeBase, 0});
    EXPECT_TRUE(dialogue.exchange(" ~\x99\xFF" + cp(" ёЁ")).shown);
}

TEST_F(SharedBase, baseHeldByAWriter_failsTheExchangeUntouched_untilItIsLetGo) {
    {
        // An exclusive holder makes the exchange fail with the busy message once lockWait runs
        // out, with nothing changed. When the holder leaves scope, the same phrase goes through.
        const BaseLock other(base.dir, LockMode::Exclusive);
        expectRefusedUntouched(cp("ну"), store::baseBusyMessage());
    }
    random.script({test::toKnowledgeBase, 0});
    EXPECT_TRUE(dialogue.exchange(cp("ну")).shown);
}

// A shared holder is enough to keep an exchange out, and no file changes.
TEST_F(SharedBase, baseHeldByAReader_keepsTheExchangeOut_withBaseBusyError) {
    const BaseLock reader(base.dir, LockMode::Shared);
    EXPECT_THROW(dialogue.exchange(cp("ну")), BaseBusyError);
    EXPECT_EQ(baseBytes(base.dir), before);
}

TEST_F(SharedBase, startUpLoad_sharesTheBaseWithReaders_butNotWithAWriter) {
    {
        // Loading coexists with a shared holder; the 1 matches the single line after Words.Dat's
        // header.
        const BaseLock reader(base.dir, LockMode::Shared);
        EXPECT_EQ(dialogue.loadKnowledgeBase(store::phraseFilePath("Words.Dat")), 1);
    }
    const BaseLock writer(base.dir, LockMode::Exclusive);
    EXPECT_THROW(dialogue.loadKnowledgeBase(store::phraseFilePath("Words.Dat")), BaseBusyError);
}

// The log block is refused under a shared holder too, so the log stays unwritten.
TEST_F(SharedBase, exitWhileTheBaseIsHeld_leavesTheLogAsItWas) {
    const BaseLock other(base.dir, LockMode::Shared);
    EXPECT_THROW(dialogue.appendLogBlock("16.12.2026", "12:00:00"), BaseBusyError);
    EXPECT_EQ(baseBytes(base.dir), before);
}

TEST_F(SharedBase, idleTick_takesTheLockOnlyWhenARemarkIsDue) {
    base.write("Pause.Dat", cpLines({"Ну что молчишь?"}));
    const BaseLock other(base.dir, LockMode::Exclusive);
    // From 0 ticks with a threshold of 60, this tick is not yet due, so the Base is never asked
    // for despite the exclusive holder.
    dialogue.state.IdleTicks = 0;
    random.script({59}); // a silence of 60 ticks: not yet
    EXPECT_FALSE(dialogue.idleTick());

    // From 59 ticks the remark falls due and needs the Base. The exclusive holder makes the tick
    // throw, reset IdleTicks to 0 and show nothing.
    dialogue.state.IdleTicks = 59;
    random.script({59}); // now due, but the Base is held: reported, the count restarts
    EXPECT_THROW(dialogue.idleTick(), BaseBusyError);
    EXPECT_EQ(dialogue.state.IdleTicks, 0);
    EXPECT_EQ(dialogue.RichEdit1.lines(), viewBefore);
}

// Seen from inside each save, not by timing a second program: a lock let go early fails here.
TEST_F(SharedBase, everySaveOfAnExchangeAndOfTheLogBlock_isMadeWithTheBaseHeldAlone) {
    // The watch counts each save under Base and how many of them were made without the Base held
    // exclusively.
    const test::SaveLockWatch watch(base.dir);
    random.script({test::toKnowledgeBase, 0});
    dialogue.exchange(cp("ну")); // filed into W2.Dat, learned as a key and as an answer
    // One exchange gives three saves and the log block a fourth, and none of the four is
    // unguarded.
    EXPECT_EQ(watch.saves(), 3);
    dialogue.appendLogBlock("16.12.2026", "12:00:00");
    EXPECT_EQ(watch.saves(), 4);
    EXPECT_EQ(watch.unguarded(), 0);
}

// This checks the watch itself: a save with no lock and one under a shared lock both count as
// unguarded. Only the save under the exclusive lock does not.
TEST_F(SharedBase, saveLockWatch_seesASaveWithoutTheLock) {
    const test::SaveLockWatch watch(base.dir);
    base.write("X.Dat", {"header"});
    {
        const BaseLock reader(base.dir, LockMode::Shared);
        base.write("X.Dat", {"header"});
    }
    {
        const BaseLock writer(base.dir, LockMode::Exclusive);
        base.write("X.Dat", {"header"});
    }
    EXPECT_EQ(watch.saves(), 3);
    EXPECT_EQ(watch.unguarded(), 2);
}

TEST_F(SharedBase, exchange_removesWhatKilledSavesLeftInTheBase) {
    // A leftover .saving file stands for a save killed half way. The exchange must delete it and
    // still leave Words.Dat in place.
    std::ofstream(base.dir / "Base" / ".Words.Dat.k1l2e3d4x5.saving") << "half a save";
    random.script({test::toKnowledgeBase, 0});
    dialogue.exchange(cp("ну"));
    EXPECT_FALSE(fs::exists(base.dir / "Base" / ".Words.Dat.k1l2e3d4x5.saving"));
    EXPECT_TRUE(fs::exists(base.file("Words.Dat")));
}

} // namespace
} // namespace quelta::engine
