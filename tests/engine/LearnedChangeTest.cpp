// SPDX-License-Identifier: MIT
// Forget, teach and «Не отвечай так» as the window makes them, and their undo: each file back
// byte for byte, or nothing changed when another program changed the lines since. A change of
// several files checks every file before it saves one, and says what it saved when a save
// fails all the same.
#include "EngineTestSupport.h"
#include "engine/ChangeHistory.h"
#include "engine/DropReply.h"
#include "engine/Forget.h"
#include "engine/Teach.h"
#include "store/BaseFiles.h"
#include "store/file/SystemCalls.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;
using Lines = std::vector<std::string>;
using Kind = LearnedChange::Kind;

// Gives each test a fresh base folder and an empty undo history.
class LearnedChangeTest : public testing::Test {
protected:
    // «Как поживаешь.» is an answer of «ПРИВЕТ», a key of its own and a line in W1.Dat and in
    // W2.Dat, so forgetting it touches four places in three files, while Povtor.Dat and X.Dat stay
    // as they are.
    LearnedChangeTest() {
        base.write("Words.Dat", cpLines({"Ключи", "ПРИВЕТ^Здравствуй!;Как поживаешь.;Салют!;",
                                         "КАК ПОЖИВАЕШЬ.^Хорошо.;", "ЖДУ^"}));
        base.write("W1.Dat", cpLines({"Почему?", "Как поживаешь.", "Зачем?"}));
        base.write("W2.Dat", cpLines({"Понятно.", "Как поживаешь.", "Ясно."}));
        base.write("Povtor.Dat", cpLines({"Опять?", "Ты повторяешься."}));
        base.write("X.Dat", cpLines({"Не груби."}));
    }

    // The bytes of every phrase file.
    std::map<std::string, std::string> files() const {
        // Maps each name in store::baseFileNames to that file's raw bytes, so comparisons are byte
        // for byte rather than line by line.
        std::map<std::string, std::string> bytes;
        for (std::string_view name : store::baseFileNames)
            bytes[std::string(name)] = test::readFile(base.file(name));
        return bytes;
    }

    // Undoes the latest change in the base folder, waiting for the files' lock up to
    // store::defaultLockWait.
    UndoOutcome undo() { return history.undoLast(base.dir, store::defaultLockWait); }

    test::TempBase base;
    ChangeHistory history;
};

TEST_F(LearnedChangeTest, forgetThenUndo_restoresEveryFileByteForByte) {
    const auto before = files();
    const ForgetOutcome outcome = forget(base.dir, cp("как поживаешь"));
    // The four items are the answer inside «ПРИВЕТ», the «КАК ПОЖИВАЕШЬ.» record and one line in
    // each list; they lie in three files, hence three saved files.
    ASSERT_EQ(outcome.plan.items.size(), 4u);
    ASSERT_EQ(outcome.saved.files.size(), 3u);
    // The saved files are what undo works from; kind and phrase travel with them as one history
    // entry.
    history.record({Kind::Forget, cp("Как поживаешь."), outcome.saved.files});
    ASSERT_NE(files(), before);

    const UndoOutcome undone = undo();
    EXPECT_FALSE(undone.changedSince);
    EXPECT_FALSE(undone.saved.failure);
    EXPECT_EQ(files(), before);
    // A change that is fully undone leaves the history.
    EXPECT_TRUE(history.empty());
}

TEST_F(LearnedChangeTest, teachThenUndo_restoresTheRecordItReplacedAtItsPlace) {
    const auto before = files();
    const TeachOutcome taught =
        teach(base.dir, {{cp("как поживаешь?"), cp("Отлично.")}}, TeachMode::Replace);
    history.record({Kind::Teach, cp("Как поживаешь?"), taught.saved.files});
    // Index 2 is the third line, the old «КАК ПОЖИВАЕШЬ.» record. Replace puts the taught record
    // in its place, and the undo must put the old record back there.
    EXPECT_EQ(base.read("Words.Dat")[2], cp("КАК ПОЖИВАЕШЬ^Отлично.;"));
    undo();
    EXPECT_EQ(files(), before);
}

TEST_F(LearnedChangeTest, dropOfARecordsAnswer_takesTheOneDrawn_andUndoPutsItBack) {
    base.write("Words.Dat", cpLines({"Ключи", "ПРИВЕТ^Салют!;Здравствуй!;Салют!;"}));
    const auto before = files();
    const ReplyOrigin origin{ReplyStage::KnowledgeBase, "Words.Dat", 2, cp("ПРИВЕТ"), 3};
    const DroppedReply dropped = dropReply(base.dir, origin, cp("Салют!"));
    EXPECT_EQ(dropped.result, DroppedReply::Result::Dropped);
    EXPECT_EQ(dropped.lineNumber, 2);
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"Ключи", "ПРИВЕТ^Салют!;Здравствуй!;"}));
    history.record({Kind::DropReply, cp("Салют!"), dropped.saved.files});
    undo();
    EXPECT_EQ(files(), before);
}

TEST_F(LearnedChangeTest, dropAfterTheRecordMoved_findsItByItsKey) {
    // Recorded at line 2, answer 1; learning has moved the record to the end since.
    const ReplyOrigin origin{ReplyStage::KnowledgeBase, "Words.Dat", 2, cp("ПРИВЕТ"), 1};
    base.write("Words.Dat", cpLines({"Ключи", "ЖДУ^", "ПРИВЕТ^Салют!;Здравствуй!;Новое.;"}));
    const DroppedReply dropped = dropReply(base.dir, origin, cp("Здравствуй!"));
    EXPECT_EQ(dropped.lineNumber, 3);
    EXPECT_EQ(base.read("Words.Dat")[2], cp("ПРИВЕТ^Салют!;Новое.;"));
}

TEST_F(LearnedChangeTest, dropOfAListLine_takesThatLine) {
    const ReplyOrigin origin{ReplyStage::Fallback, "W2.Dat", 3, {}, 0};
    const DroppedReply dropped = dropReply(base.dir, origin, cp("Ясно."));
    EXPECT_EQ(dropped.result, DroppedReply::Result::Dropped);
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"Понятно.", "Как поживаешь."}));
}

// X.Dat has a single line, and dropping it would leave the list empty, so the result is LastLine
// and no file is saved.
TEST_F(LearnedChangeTest, dropOfAListsLastLine_isRefused) {
    const auto before = files();
    const ReplyOrigin origin{ReplyStage::InsultFilter, "X.Dat", 1, cp("ДУРА"), 0};
    const DroppedReply dropped = dropReply(base.dir, origin, cp("Не груби."));
    EXPECT_EQ(dropped.result, DroppedReply::Result::LastLine);
    EXPECT_TRUE(dropped.saved.files.empty());
    EXPECT_EQ(files(), before);
}

TEST_F(LearnedChangeTest, dropOfAReplyNoLongerThere_changesNothing) {
    const auto before = files();
    const ReplyOrigin origin{ReplyStage::Repeat, "Povtor.Dat", 2, {}, 0};
    EXPECT_EQ(dropReply(base.dir, origin, cp("Хватит.")).result, DroppedReply::Result::NotFound);
    EXPECT_EQ(files(), before);
}

// Lines appended at the ends of W2.Dat and Words.Dat leave the neighbours of each changed stretch
// in place. The undo still finds those stretches and keeps the new lines.
TEST_F(LearnedChangeTest, undoAfterAnotherProgramLearnedElsewhere_stillRestores) {
    const ForgetOutcome outcome = forget(base.dir, cp("как поживаешь"));
    history.record({Kind::Forget, cp("Как поживаешь."), outcome.saved.files});
    // Another program files a phrase into W2.Dat and learns a key.
    Lines list = base.read("W2.Dat");
    list.push_back(cp("Другое."));
    base.write("W2.Dat", list);
    Lines words = base.read("Words.Dat");
    words.push_back(cp("ДРУГОЕ.^"));
    base.write("Words.Dat", words);

    const UndoOutcome undone = undo();
    EXPECT_FALSE(undone.changedSince);
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"Понятно.", "Как поживаешь.", "Ясно.", "Другое."}));
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"Ключи", "ПРИВЕТ^Здравствуй!;Как поживаешь.;Салют!;",
                                               "КАК ПОЖИВАЕШЬ.^Хорошо.;", "ЖДУ^", "ДРУГОЕ.^"}));
}

TEST_F(LearnedChangeTest, undoAfterAnotherProgramChangedThoseLines_changesNothing) {
    const ForgetOutcome outcome = forget(base.dir, cp("как поживаешь"));
    history.record({Kind::Forget, cp("Как поживаешь."), outcome.saved.files});
    // The record that lost an answer has gained another since.
    Lines words = base.read("Words.Dat");
    words[1] += cp("Хай!;");
    base.write("Words.Dat", words);
    const auto changed = files();

    const UndoOutcome undone = undo();
    ASSERT_TRUE(undone.changedSince);
    EXPECT_EQ(undone.changedSince->file, "Words.Dat");
    EXPECT_EQ(undone.changedSince->lineNumber, 2);
    EXPECT_EQ(files(), changed);
    // An undo that is refused because of a later change is dropped from the history as well.
    EXPECT_TRUE(history.empty());
}

TEST_F(LearnedChangeTest, readOnlyLists_stopForgetBeforeAnySave) {
    // Forget checks every file it will save before it saves any. It fails at W1.Dat, the first
    // read-only list in its order, and Words.Dat, which comes before it, is left untouched too.
    base.makeReadOnly("W1.Dat");
    base.makeReadOnly("W2.Dat");
    const auto before = files();
    try {
        forget(base.dir, cp("как поживаешь"));
        FAIL() << "forget saved";
    } catch (const store::FileError& error) {
        EXPECT_STREQ(error.what(), test::cannotCreate("W1.Dat").c_str());
    }
    EXPECT_EQ(files(), before);
}

// A save of W2.Dat that fails after the check found nothing wrong.
int renameFailingForW2(const char* from, const char* to) {
    if (std::string_view(to).ends_with("W2.Dat")) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

// Swaps the rename call in store::saveSystemCalls() for the one above and, when destroyed,
// restores the whole set it copied, so the failure lasts only for its scope.
class FailingW2Save {
public:
    FailingW2Save() : real_(store::saveSystemCalls()) {
        store::saveSystemCalls().rename = renameFailingForW2;
    }
    ~FailingW2Save() { store::saveSystemCalls() = real_; }

private:
    const store::SaveSystemCalls real_;
};

TEST_F(LearnedChangeTest, saveFailingAfterOthers_saysWhatWasSaved_andASecondRunDoesTheRest) {
    // Declared outside the block, so the outcome outlives the FailingW2Save that is destroyed at
    // the block's end.
    ForgetOutcome outcome;
    {
        const FailingW2Save failing;
        outcome = forget(base.dir, cp("как поживаешь"));
    }
    ASSERT_TRUE(outcome.saved.failure);
    EXPECT_STREQ(outcome.saved.failure->what(), test::cannotCreate("W2.Dat").c_str());
    // Files are saved in the order Words.Dat, W1.Dat, W2.Dat; the two saved before the failing one
    // stay saved and are reported.
    ASSERT_EQ(outcome.saved.files.size(), 2u);
    EXPECT_EQ(outcome.saved.files[0].name, "Words.Dat");
    EXPECT_EQ(outcome.saved.files[1].name, "W1.Dat");
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"Понятно.", "Как поживаешь.", "Ясно."}));

    // With the other places already forgotten, a second run plans only the W2.Dat line.
    const ForgetOutcome rest = forget(base.dir, cp("как поживаешь"));
    ASSERT_EQ(rest.plan.items.size(), 1u);
    EXPECT_EQ(rest.plan.items[0].file, "W2.Dat");
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"Понятно.", "Ясно."}));
}

TEST_F(LearnedChangeTest, undoFailingAfterOthers_isCompletedByTheNextUndo) {
    const auto before = files();
    const ForgetOutcome outcome = forget(base.dir, cp("как поживаешь"));
    history.record({Kind::Forget, cp("Как поживаешь."), outcome.saved.files});
    {
        const FailingW2Save failing;
        // The undo restores Words.Dat and W1.Dat and fails at W2.Dat. The history keeps the entry
        // with only W2.Dat left to restore, and the next undo completes it.
        const UndoOutcome partly = undo();
        ASSERT_TRUE(partly.saved.failure);
        EXPECT_EQ(partly.saved.files.size(), 2u);
    }
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.last().files.size(), 1u);
    const UndoOutcome rest = undo();
    EXPECT_FALSE(rest.saved.failure);
    EXPECT_FALSE(rest.changedSince);
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(history.empty());
}

TEST_F(LearnedChangeTest, undos_goFromTheLatestChangeBack) {
    const auto before = files();
    const ForgetOutcome forgotten = forget(base.dir, cp("как поживаешь"));
    history.record({Kind::Forget, cp("Как поживаешь."), forgotten.saved.files});
    const TeachOutcome taught = teach(base.dir, {{cp("привет"), cp("Хай.")}}, TeachMode::Add);
    history.record({Kind::Teach, cp("Привет."), taught.saved.files});
    // The latest entry is undone first, so the history works as a stack.
    EXPECT_EQ(history.last().kind, Kind::Teach);
    undo();
    EXPECT_EQ(history.last().kind, Kind::Forget);
    undo();
    EXPECT_EQ(files(), before);
}

TEST_F(LearnedChangeTest, changeThatSavedNothing_isNotKept) {
    // A change with no saved files adds no entry to undo.
    history.record({Kind::Forget, cp("ничего"), {}});
    EXPECT_TRUE(history.empty());
}

} // namespace
} // namespace quelta::engine
