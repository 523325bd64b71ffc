// SPDX-License-Identifier: MIT
#include "IdleRemark.h"

#include "Stages.h"
#include "store/BaseFiles.h"
#include "store/FileError.h"

namespace quelta::engine {

using store::FileError;

namespace {
constexpr int shortestSilence = 60;
constexpr int longestSilence = 90;
} // namespace

int drawIdleThreshold(Random& random) {
    random.reseed();
    int threshold = random.below(longestSilence) + 1;
    // A reseed from the same clock reading would repeat the rejected draw, so each new draw
    // takes the clock's next reading, the one the clock shows next, without waiting for it.
    while (threshold < shortestSilence) {
        random.reseedFromNextReading();
        threshold = random.below(longestSilence) + 1;
    }
    return threshold;
}

bool IdleRemark(Dialogue& dialogue) {
    ConversationState& state = dialogue.state;
    const int threshold = drawIdleThreshold(dialogue.random());

    ++state.IdleTicks;
    if (state.IdleTicks < threshold)
        return false;

    try {
        const store::BaseLock lock = dialogue.lockBase(store::LockMode::Shared);
        dialogue.loadBaseFile(dialogue.RichEdit2, store::idleRemarksFile);
    } catch (const FileError&) {
        // Reported once; the next try waits for a whole new silence.
        state.IdleTicks = 0;
        throw;
    }
    // No reseed before this draw.
    dialogue.drawReplyFrom(dialogue.RichEdit2, ReplyStage::IdleRemark, store::idleRemarksFile);
    dialogue.RichEdit1.setColor(state.CpuColor);
    dialogue.RichEdit1.appendReply(state.LastReply, state.LastReplyOrigin);
    state.IdleTicks = 0;
    return true;
}

} // namespace quelta::engine
