// SPDX-License-Identifier: MIT
#include "PhraseScan.h"

#include <array>
#include <cstddef>
#include <vector>

namespace quelta::engine {

std::size_t phraseScanStep(std::string_view word, std::size_t run, char c) {
    // The breaking character is not compared with the word's start again.
    return c == word[run] ? run + 1 : 0;
}

bool PhraseScan(std::string_view text, std::string_view word) {
    if (word.empty())
        return false;
    std::size_t run = 0;
    for (const char c : text) {
        run = phraseScanStep(word, run, c);
        if (run == word.size())
            return true;
    }
    return false;
}

namespace {

// The characters worth trying: those of the two words, and one that is in neither (every
// other character acts as that one does).
std::vector<char> distinctCharacters(std::string_view a, std::string_view b) {
    std::array<bool, 256> used{};
    std::vector<char> result;
    for (std::string_view word : {a, b})
        for (const char c : word)
            if (!used[static_cast<unsigned char>(c)]) {
                used[static_cast<unsigned char>(c)] = true;
                result.push_back(c);
            }
    for (int code = 0; code < 256; ++code)
        if (!used[static_cast<std::size_t>(code)]) {
            result.push_back(static_cast<char>(code));
            break;
        }
    return result;
}

} // namespace

bool phraseScanAlwaysFindsFirst(std::string_view earlier, std::string_view later) {
    if (earlier.empty() || later.empty())
        return false;
    // A pair of partial-match lengths, neither word found yet, is a state of both passes. A
    // text on which `later` is found while `earlier` is not is a path from (0, 0) to a state
    // where `later` completes first; search every reachable state for one.
    const std::size_t width = later.size();
    std::vector<bool> seen(earlier.size() * width, false);
    std::vector<std::size_t> pending{0};
    seen[0] = true;
    const std::vector<char> alphabet = distinctCharacters(earlier, later);
    while (!pending.empty()) {
        const std::size_t state = pending.back();
        pending.pop_back();
        for (const char c : alphabet) {
            const std::size_t a = phraseScanStep(earlier, state / width, c);
            if (a == earlier.size())
                continue; // `earlier` found: this text is answered by it
            const std::size_t b = phraseScanStep(later, state % width, c);
            if (b == later.size())
                return false;
            const std::size_t next = a * width + b;
            if (!seen[next]) {
                seen[next] = true;
                pending.push_back(next);
            }
        }
    }
    return true;
}

PhraseScanFilter::PhraseScanFilter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        characters_.set(static_cast<unsigned char>(text[i]));
        if (i + 1 < text.size())
            pairs_.set(pairIndex(text[i], text[i + 1]));
    }
}

bool PhraseScanFilter::mayBegin(std::string_view beginning) const {
    if (beginning.empty())
        return true;
    if (beginning.size() == 1)
        return characters_.test(static_cast<unsigned char>(beginning[0]));
    return pairs_.test(pairIndex(beginning[0], beginning[1]));
}

std::size_t PhraseScanFilter::pairIndex(char first, char second) {
    return static_cast<std::size_t>(static_cast<unsigned char>(first)) * 256 +
           static_cast<unsigned char>(second);
}

} // namespace quelta::engine
