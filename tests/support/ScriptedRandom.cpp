// SPDX-License-Identifier: MIT
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

namespace quelta::test {

// Appends after any draws still queued, so several calls build one script that is used up in call
// order.
void ScriptedRandom::script(const std::vector<int>& draws) {
    draws_.insert(draws_.end(), draws.begin(), draws.end());
}

void ScriptedRandom::scriptRepeated(int draw, int times) {
    draws_.insert(draws_.end(), static_cast<std::size_t>(times), draw);
}

int ScriptedRandom::below(int n) {
    // Returns before n is recorded in `asked`, so such a call changes neither the script nor the
    // record of draws.
    if (n <= 0)
        return 0;
    asked.push_back(n);
    if (draws_.empty()) {
        ADD_FAILURE() << "unscripted draw below " << n << " (draw number " << asked.size() << ")";
        throw UnscriptedDraw{};
    }
    const int draw = draws_.front();
    draws_.pop_front();
    // The bad draw has already been taken off the script when the failure is thrown.
    if (draw < 0 || draw >= n) {
        ADD_FAILURE() << "scripted draw " << draw << " out of range below " << n;
        throw UnscriptedDraw{};
    }
    return draw;
}

} // namespace quelta::test
