// SPDX-License-Identifier: MIT
#include "ConversationLines.h"
#include "Stages.h"

namespace quelta::engine {

using store::LineList;

ExchangeOutcome OutputStage(Dialogue& dialogue, const std::string& UserPhrase) {
    ConversationState& state = dialogue.state;

    // Each line is shown in its own colour and also appended to the transcript after its mark, the
    // user's phrase first and then the reply.
    dialogue.RichEdit1.setColor(state.UserColor);
    dialogue.RichEdit1.appendPhrase(UserPhrase);
    dialogue.RichEdit4.append(std::string(transcriptUserMark) + UserPhrase);
    dialogue.RichEdit1.setColor(state.CpuColor);
    dialogue.RichEdit1.appendReply(state.LastReply, state.LastReplyOrigin);
    dialogue.RichEdit4.append(std::string(transcriptCpuMark) + state.LastReply);

    // Upper-cased only at the start of the next exchange.
    state.PrevReply = state.LastReply;
    state.PrevReplyUpper = state.LastReply;
    // The idle count restarts with each exchange shown.
    state.IdleTicks = 0;

    ExchangeOutcome outcome;
    outcome.shown = true;
    const LineList& farewells = dialogue.Memo2;
    for (int i = 1; i < farewells.count(); ++i)
        if (state.InputUpper == farewells.line(i))
            outcome.startFarewell = true;
    return outcome;
}

} // namespace quelta::engine
