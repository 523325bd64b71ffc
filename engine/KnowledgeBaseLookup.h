// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// The index of the first record (from line 1 on) of a knowledge base's `lines` that has answers
// and whose key PhraseScan finds in `phrase`; 0 when there is none.
int firstRecordFoundIn(const std::vector<std::string>& lines, std::string_view phrase);

// The index of the first record (from line 1 on) whose key equals `key`, answered or not;
// 0 when there is none.
int firstRecordWithKey(const std::vector<std::string>& lines, std::string_view key);

} // namespace quelta::engine
