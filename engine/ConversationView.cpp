// SPDX-License-Identifier: MIT
#include "ConversationView.h"

#include "Colors.h"
#include "store/LineList.h"

namespace quelta::engine {

using store::LineList;

namespace {
// A lasting empty string, so that line() can return a reference for indices outside the view.
const std::string emptyText;
}

void ConversationView::setColor(int colorIndex) {
    if (colorOfIndex(colorIndex))
        color_ = colorIndex;
}

void ConversationView::add(std::string_view text, Speaker speaker, const ReplyOrigin* origin) {
    // Split exactly as every other line list splits an appended text.
    LineList pieces;
    // Each piece becomes one line, and every piece of a multi-line text gets the same speaker and
    // its own copy of the origin.
    pieces.append(text);
    for (const auto& piece : pieces.lines()) {
        lines_.push_back(Line{piece, color_});
        // Pushing one Source for each Line keeps sources_ index for index with lines_, which
        // speakerOf and originOf rely on.
        sources_.push_back(
            Source{speaker, origin ? std::optional<ReplyOrigin>(*origin) : std::nullopt});
    }
}

void ConversationView::append(std::string_view text) {
    add(text, Speaker::Unknown, nullptr);
}

void ConversationView::appendPhrase(std::string_view text) {
    add(text, Speaker::User, nullptr);
}

void ConversationView::appendReply(std::string_view text, const ReplyOrigin& origin) {
    add(text, Speaker::Quelta, &origin);
}

const std::string& ConversationView::line(int index) const {
    if (index < 0 || index >= count())
        return emptyText;
    return lines_[static_cast<std::size_t>(index)].text;
}

int ConversationView::colorOf(int index) const {
    // Outside the view the answer is 0, the same index that stands for the initial text colour.
    if (index < 0 || index >= count())
        return 0;
    return lines_[static_cast<std::size_t>(index)].color;
}

Speaker ConversationView::speakerOf(int index) const {
    if (index < 0 || index >= count())
        return Speaker::Unknown;
    return sources_[static_cast<std::size_t>(index)].speaker;
}

const ReplyOrigin* ConversationView::originOf(int index) const {
    // speakerOf also checks the bounds, so sources_ is indexed only inside the view.
    if (speakerOf(index) != Speaker::Quelta)
        return nullptr;
    const auto& origin = sources_[static_cast<std::size_t>(index)].origin;
    return origin ? &*origin : nullptr;
}

namespace {
bool isIdleRemark(const ReplyOrigin* origin) {
    return origin && origin->stage == ReplyStage::IdleRemark;
}
} // namespace

std::optional<int> ConversationView::replyLineFor(int index) const {
    if (originOf(index))
        return index;
    const ReplyOrigin* next = originOf(index + 1);
    // Past the end originOf gives nothing, so the last line never points forward, and a phrase
    // followed by an idle remark has no reply.
    if (speakerOf(index) == Speaker::User && next && !isIdleRemark(next))
        return index + 1;
    return std::nullopt;
}

std::optional<int> ConversationView::phraseLineFor(int index) const {
    const ReplyOrigin* origin = originOf(index);
    // For index 0, speakerOf(-1) is Unknown, so the first line never has a phrase.
    if (!origin || isIdleRemark(origin) || speakerOf(index - 1) != Speaker::User)
        return std::nullopt;
    return index - 1;
}

} // namespace quelta::engine
