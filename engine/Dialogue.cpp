#include "Dialogue.h"

#include "BuiltInLists.h"
#include "Stages.h"
#include "TextForms.h"
#include "store/PhraseFile.h"

namespace quelta::engine {

using store::LineList;
using store::phraseFilePath;

Dialogue::Dialogue(std::filesystem::path workDir, Random& random)
    : Memo1(insultList()), Memo2(farewellList()), workDir_(std::move(workDir)), random_(random) {}

void Dialogue::loadBaseFile(LineList& list, std::string_view name) {
    list.load(phraseFilePath(name), workDir_);
}

void Dialogue::saveBaseFile(const LineList& list, std::string_view name) const {
    list.save(phraseFilePath(name), workDir_);
}

std::string Dialogue::randomLine(const LineList& list) {
    return list.line(random_.below(list.count()));
}

ExchangeOutcome Dialogue::exchange(const std::string& inputText) {
    if (inputText.empty())
        return {};

    random_.reseed();
    // Read before anything of this exchange reaches the view.
    const std::string repeatProbe = RichEdit1.line(RichEdit1.count() - 2);
    state.InputUpper = matchForm(inputText);
    if (!state.PrevReplyUpper.empty())
        state.PrevReplyUpper = UpperCyrillic(state.PrevReplyUpper);
    const std::string UserPhrase = displayForm(inputText);

    const bool answered = RepeatCheck(*this, UserPhrase, repeatProbe) || InsultFilter(*this) ||
                          ReplyChoice(*this, UserPhrase) || KnowledgeBaseLookup(*this);
    if (!answered && FallbackReply(*this, UserPhrase))
        LearnPhrase(*this, UserPhrase);
    return OutputStage(*this, UserPhrase);
}

bool Dialogue::idleTick() {
    return IdleRemark(*this);
}

void Dialogue::newDialog() {
    RichEdit1.clear();
    RichEdit4.clear();
}

int Dialogue::loadKnowledgeBase(const std::string& path) {
    RichEdit2.load(path, workDir_);
    return RichEdit2.count() - 1;
}

void Dialogue::appendLogBlock(const std::string& dateText, const std::string& timeText) {
    writeLogBlock(*this, dateText, timeText);
}

} // namespace quelta::engine
