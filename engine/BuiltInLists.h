#pragma once

#include "LineList.h"

namespace quelta {

// Memo1, the insult list: an empty line 0, then 62 words.
LineList insultList();

// Memo2, the farewell list: an empty line 0, then 13 phrases, the same 13 each with ".", then
// the same 13 each with "!".
LineList farewellList();

} // namespace quelta
