// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quelta::engine {

// A key of the knowledge base that can never answer, and why.
struct DeadKey {
    enum class Reason {
        LowerCase, // it holds a lower-case Cyrillic letter, and phrases are upper-cased
        Shadowed,  // an earlier answering key is found first in every phrase that holds it
    };
    std::size_t index = 0; // the record's line index, the header line being 0
    std::string key;
    Reason reason = Reason::Shadowed;
    std::size_t shadowIndex = 0; // Shadowed: the earlier record's line index
    std::string shadowKey;       // Shadowed: its key
};

// The keys of the knowledge base `lines` (line 0 is the header) that never answer, in file
// order. Only records with answers are looked at, and only they can hide a later key. Takes
// time linear in the number of records, so a knowledge base of many thousands of records is
// checked in seconds.
std::vector<DeadKey> findDeadKeys(const std::vector<std::string>& lines);

} // namespace quelta::engine
