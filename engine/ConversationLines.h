// SPDX-License-Identifier: MIT
#pragma once

#include "ConversationView.h"
#include "store/LineList.h"

#include <optional>
#include <string_view>

namespace quelta::engine {

// How the transcript RichEdit4 marks each utterance of an exchange.
inline constexpr std::string_view transcriptUserMark = "USER:     ";
inline constexpr std::string_view transcriptCpuMark = "CPU:     ";

// The line of the conversation view that holds the user's phrase of the exchange that view
// line `line` belongs to: the line itself for a phrase, the line before for its reply; nothing
// for an idle remark or a line outside the view. The view holds each exchange of the
// transcript as a phrase line and a reply line, with idle remarks (which the transcript
// leaves out) only between exchanges; the two are walked side by side to tell them apart.
std::optional<int> phraseLineOf(const ConversationView& view, const store::LineList& transcript,
                                int line);

} // namespace quelta::engine
