// SPDX-License-Identifier: MIT
#include "Dialogue.h"

#include "BuiltInLists.h"
#include "Stages.h"
#include "TextForms.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"

namespace quelta::engine {

using store::BaseLock;
using store::FileError;
using store::LineList;
using store::LockMode;
using store::phraseFilePath;

namespace {

// A phrase is one line of printable text.
void refuseControlCharacters(std::string_view phrase) {
    if (const auto found = describeFirstControlCharacter(phrase))
        throw FileError("The phrase holds " + *found + "; nothing was said");
}

} // namespace

Dialogue::Dialogue(std::filesystem::path workDir, Random& random)
    : Memo1(insultList()), Memo2(farewellList()), workDir_(std::move(workDir)), random_(random) {}

void Dialogue::loadBaseFile(LineList& list, std::string_view name) {
    list.load(phraseFilePath(name), workDir_);
}

void Dialogue::saveBaseFile(const LineList& list, std::string_view name) const {
    list.save(phraseFilePath(name), workDir_);
}

BaseLock Dialogue::lockBase(LockMode mode) const {
    return BaseLock(workDir_, mode, lockWait);
}

void Dialogue::drawReplyFrom(const LineList& list, ReplyStage stage, std::string_view name) {
    const int drawn = random_.below(list.count());
    state.LastReply = list.line(drawn);
    state.LastReplyOrigin =
        ReplyOrigin{stage, std::string(name), drawn < list.count() ? drawn + 1 : 0, {}, 0};
}

ExchangeOutcome Dialogue::exchange(const std::string& inputText) {
    // An empty text returns before the lock is taken, so it never waits on a busy Base and reports
    // nothing shown.
    if (inputText.empty())
        return {};
    // The check runs before the lock, so a refused phrase neither waits for the Base nor touches
    // it.
    refuseControlCharacters(inputText);
    // Every file of the exchange is read and written under one lock, taken before anything of
    // the exchange happens, so that a Base in use leaves the exchange undone.
    const BaseLock lock = lockBase(LockMode::Exclusive);

    random_.reseed();
    // Read before anything of this exchange reaches the view.
    const std::string repeatProbe = RichEdit1.line(RichEdit1.count() - 2);
    state.InputUpper = matchForm(inputText);
    // PrevReplyUpper is upper-cased again on each exchange; an empty one is left as it is.
    if (!state.PrevReplyUpper.empty())
        state.PrevReplyUpper = UpperCyrillic(state.PrevReplyUpper);
    const std::string UserPhrase = displayForm(inputText);

    // The || chain stops at the first stage that answers, so the order sets precedence: the repeat
    // check comes before the insult filter, which comes before reply choice, which comes before
    // the knowledge base.
    const bool answered = RepeatCheck(*this, UserPhrase, repeatProbe) || InsultFilter(*this) ||
                          ReplyChoice(*this, UserPhrase) || KnowledgeBaseLookup(*this);
    // LearnPhrase runs only when no earlier stage answered and FallbackReply returned true.
    if (!answered && FallbackReply(*this, UserPhrase))
        LearnPhrase(*this, UserPhrase);
    return OutputStage(*this, UserPhrase);
}

bool Dialogue::idleTick() {
    return IdleRemark(*this);
}

// Neither list is a file, so no lock is taken.
void Dialogue::newDialog() {
    RichEdit1.clear();
    RichEdit4.clear();
}

int Dialogue::loadKnowledgeBase(const std::string& path) {
    // The shared lock lets other programs read the Base at the same time but keeps any writer out
    // for the whole load.
    const BaseLock lock = lockBase(LockMode::Shared);
    RichEdit2.load(path, workDir_);
    return RichEdit2.count() - 1;
}

void Dialogue::appendLogBlock(const std::string& dateText, const std::string& timeText) {
    const BaseLock lock = lockBase(LockMode::Exclusive);
    writeLogBlock(*this, dateText, timeText);
}

} // namespace quelta::engine
