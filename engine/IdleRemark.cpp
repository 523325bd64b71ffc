#include "Stages.h"
#include "store/FileError.h"

namespace quelta::engine {

using store::FileError;

namespace {
constexpr int shortestSilence = 60;
constexpr int longestSilence = 90;
} // namespace

bool IdleRemark(Dialogue& dialogue) {
    ConversationState& state = dialogue.state;
    Random& random = dialogue.random();

    // Reseeding before every draw repeats a rejected draw until the clock moves on.
    int threshold = 0;
    do {
        random.reseed();
        threshold = random.below(longestSilence) + 1;
    } while (threshold < shortestSilence);

    ++state.IdleTicks;
    if (state.IdleTicks < threshold)
        return false;

    try {
        const store::BaseLock lock = dialogue.lockBase(store::LockMode::Shared);
        dialogue.loadBaseFile(dialogue.RichEdit2, "Pause.Dat");
    } catch (const FileError&) {
        // Reported once; the next try waits for a whole new silence.
        state.IdleTicks = 0;
        throw;
    }
    state.LastReply = dialogue.randomLine(dialogue.RichEdit2); // no reseed before this draw
    dialogue.RichEdit1.setColor(state.CpuColor);
    dialogue.RichEdit1.append(state.LastReply);
    state.IdleTicks = 0;
    return true;
}

} // namespace quelta::engine
