// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace quelta::store {

enum class Destination : uint8_t {
    Text,      // document text
    FontTable, // the font table: no text, but the fonts' character sets
    Skip,      // a destination whose text is not document text
};

// What a group inherits from the group around it.
struct GroupState {
    int64_t unicodeSkip = 1; // \ucN: fallback bytes after each \uN
    int64_t font = -1;       // \fN in effect; -1 for the default font
    Destination destination = Destination::Text;

    bool operator==(const GroupState&) const = default;
};

// The enclosing groups' states, run-length encoded so that deep nesting of identical groups
// costs one entry.
class GroupStack {
public:
    void push(const GroupState& state) {
        if (!runs_.empty() && runs_.back().first == state)
            ++runs_.back().second;
        else
            runs_.emplace_back(state, 1);
    }
    // Precondition: not empty.
    GroupState pop() {
        const GroupState state = runs_.back().first;
        if (--runs_.back().second == 0)
            runs_.pop_back();
        return state;
    }
    bool empty() const { return runs_.empty(); }

private:
    std::vector<std::pair<GroupState, uint64_t>> runs_;
};

} // namespace quelta::store
