// SPDX-License-Identifier: MIT
#pragma once

#include "store/LineList.h"

namespace quelta::engine {

// Memo1, the insult list: an empty line 0, then 62 words.
store::LineList insultList();

// Memo2, the farewell list: an empty line 0, then 13 phrases, the same 13 each with ".", then
// the same 13 each with "!".
store::LineList farewellList();

} // namespace quelta::engine
