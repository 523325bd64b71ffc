#include "PhraseScan.h"

#include <cstddef>

namespace quelta::engine {

bool PhraseScan(std::string_view text, std::string_view word) {
    if (word.empty())
        return false;
    std::size_t run = 0;
    for (const char c : text) {
        if (c == word[run])
            ++run;
        else
            run = 0; // the breaking character is not compared with the word's start again
        if (run == word.size())
            return true;
    }
    return false;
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
