// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace quelta::engine {

// Lines 1 to 6 of a dialogue log block: an empty line, the rule, the framed date and time,
// and the number of learned phrases.
std::vector<std::string> logBlockHead(const std::string& dateText, const std::string& timeText,
                                      int learnedPhrases);

// The last line of a block.
std::string logBlockClosingRule();

} // namespace quelta::engine
