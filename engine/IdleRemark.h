// SPDX-License-Identifier: MIT
#pragma once

#include "Random.h"

namespace quelta::engine {

// The number of silent ticks after which an idle remark comes, drawn anew on every tick: 60 to
// 90, every value equally likely. A draw below 60 is drawn again from the clock's next reading.
int drawIdleThreshold(Random& random);

} // namespace quelta::engine
