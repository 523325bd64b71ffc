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

} // namespace quelta::engine
