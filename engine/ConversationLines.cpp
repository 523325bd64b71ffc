// SPDX-License-Identifier: MIT
#include "ConversationLines.h"

namespace quelta::engine {

namespace {

// Whether transcript line `t` is `mark` followed by `text`.
bool saidAs(const store::LineList& transcript, int t, std::string_view mark,
            std::string_view text) {
    const std::string& said = transcript.line(t);
    return t < transcript.count() && said.starts_with(mark) &&
           std::string_view(said).substr(mark.size()) == text;
}

} // namespace

std::optional<int> phraseLineOf(const ConversationView& view, const store::LineList& transcript,
                                int line) {
    if (line < 0 || line >= view.count())
        return std::nullopt;
    int t = 0;
    for (int i = 0; i <= line;) {
        const bool exchange = i + 1 < view.count() &&
                              saidAs(transcript, t, transcriptUserMark, view.line(i)) &&
                              saidAs(transcript, t + 1, transcriptCpuMark, view.line(i + 1));
        if (!exchange) {
            ++i; // an idle remark
            continue;
        }
        if (line <= i + 1)
            return i;
        i += 2;
        t += 2;
    }
    return std::nullopt;
}

} // namespace quelta::engine
