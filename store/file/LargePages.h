// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace quelta::store {

// Gives `content` room for `size` bytes. A large buffer asks the system for large pages before
// it is first touched: fresh memory costs a fault for each page, and this makes them few.
void reserveInLargePages(std::string& content, std::size_t size);

} // namespace quelta::store
