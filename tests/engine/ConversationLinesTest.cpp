// SPDX-License-Identifier: MIT
// Which lines of the conversation view belong to one exchange, as the view records who said each.
#include "engine/ConversationView.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quelta::engine {
namespace {

ReplyOrigin fromList(ReplyStage stage, int line) {
    return ReplyOrigin{stage, "W2.Dat", line, {}, 0};
}

// A view built as the output stage and the idle remarks build it.
struct Conversation {
    void exchange(const std::string& phrase, const std::string& reply) {
        view.appendPhrase(phrase);
        view.appendReply(reply, fromList(ReplyStage::Fallback, 2));
    }
    void idleRemark(const std::string& remark) {
        view.appendReply(remark, fromList(ReplyStage::IdleRemark, 1));
    }

    // For lines -1 to count: the reply each line is or got, and the phrase of each reply.
    std::vector<std::optional<int>> replyLines() const {
        std::vector<std::optional<int>> lines;
        for (int i = -1; i <= view.count(); ++i)
            lines.push_back(view.replyLineFor(i));
        return lines;
    }
    std::vector<std::optional<int>> phraseLines() const {
        std::vector<std::optional<int>> lines;
        for (int i = -1; i <= view.count(); ++i)
            lines.push_back(view.phraseLineFor(i));
        return lines;
    }

    ConversationView view;
};

constexpr std::nullopt_t none = std::nullopt;

TEST(ConversationLines, eachReplyBelongsToThePhraseBeforeIt_idleRemarksToNone) {
    Conversation talk;
    talk.idleRemark("Ты здесь?");
    talk.exchange("Привет.", "Здравствуй!");
    talk.idleRemark("Ау!");
    talk.idleRemark("Ау!");
    talk.exchange("Как дела?", "Хорошо.");

    // Lines -1 to 7; the first and the last are outside the view.
    const std::vector<std::optional<int>> phrases = {none, none, 1, 1, none, none, 5, 5, none};
    const std::vector<std::optional<int>> replies = {none, 0, 2, 2, 3, 4, 6, 6, none};
    std::vector<std::optional<int>> phraseOfReply;
    for (const auto& reply : talk.replyLines())
        phraseOfReply.push_back(reply ? talk.view.phraseLineFor(*reply) : none);
    EXPECT_EQ(phraseOfReply, phrases);
    EXPECT_EQ(talk.replyLines(), replies);
}

TEST(ConversationLines, idleRemarkEqualToTheNextPhrase_isNotTakenForIt) {
    Conversation talk;
    talk.idleRemark("Ты здесь?");
    talk.exchange("Ты здесь?", "Да.");
    const std::vector<std::optional<int>> expected = {none, none, none, 1, none};
    EXPECT_EQ(talk.phraseLines(), expected);
    EXPECT_EQ(talk.view.speakerOf(0), Speaker::Quelta);
    EXPECT_EQ(talk.view.speakerOf(1), Speaker::User);
}

TEST(ConversationLines, replyEqualToItsPhrase_staysOneExchange) {
    Conversation talk;
    talk.exchange("Эхо.", "Эхо.");
    talk.exchange("Эхо.", "Эхо.");
    const std::vector<std::optional<int>> expected = {none, 1, 1, 3, 3, none};
    EXPECT_EQ(talk.replyLines(), expected);
}

TEST(ConversationLines, lineAddedWithoutASpeaker_belongsToNoExchange) {
    ConversationView view;
    view.append("Привет.");
    view.appendReply("Здравствуй!", fromList(ReplyStage::KnowledgeBase, 2));
    EXPECT_EQ(view.speakerOf(0), Speaker::Unknown);
    EXPECT_EQ(view.replyLineFor(0), none);
    EXPECT_EQ(view.phraseLineFor(1), none);
    EXPECT_EQ(view.originOf(0), nullptr);
    ASSERT_NE(view.originOf(1), nullptr);
    EXPECT_EQ(view.originOf(1)->lineNumber, 2);
}

} // namespace
} // namespace quelta::engine
