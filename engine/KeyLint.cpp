// SPDX-License-Identifier: MIT
#include "KeyLint.h"

#include "KnowledgeBaseRecord.h"
#include "PhraseScan.h"
#include "TextForms.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>

namespace quelta::engine {

namespace {

struct AnsweringKey {
    std::size_t index;
    std::string_view key;
};

// The answering keys met so far, for finding those that are a contiguous part of a later key
// (the only ones the phrase scan can find in it) without comparing every pair of keys: the
// later key's parts of the lengths those keys have are looked up.
class AnsweringKeys {
public:
    void add(std::size_t index, std::string_view key) {
        if (firstIndexOf_.emplace(key, index).second)
            lengths_.insert(key.size());
    }

    // The answering keys found in `key` as a contiguous part, in the order of their records.
    std::vector<AnsweringKey> partsOf(std::string_view key) const {
        std::vector<AnsweringKey> found;
        for (const std::size_t length : lengths_) {
            if (length > key.size())
                break;
            for (std::size_t start = 0; start + length <= key.size(); ++start) {
                const auto known = firstIndexOf_.find(key.substr(start, length));
                if (known != firstIndexOf_.end())
                    found.push_back({known->second, known->first});
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const AnsweringKey& a, const AnsweringKey& b) { return a.index < b.index; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const AnsweringKey& a, const AnsweringKey& b) {
                                    return a.index == b.index;
                                }),
                    found.end());
        return found;
    }

private:
    std::unordered_map<std::string_view, std::size_t> firstIndexOf_;
    std::set<std::size_t> lengths_;
};

// The earlier key that hides `key`, if one does.
const AnsweringKey* shadowOf(std::string_view key, const std::vector<AnsweringKey>& parts) {
    for (const AnsweringKey& earlier : parts)
        // The cheap test first: the earlier key must be found in the later key itself.
        if (PhraseScan(key, earlier.key) && phraseScanAlwaysFindsFirst(earlier.key, key))
            return &earlier;
    return nullptr;
}

} // namespace

std::vector<DeadKey> findDeadKeys(const std::vector<std::string>& lines) {
    std::vector<DeadKey> dead;
    AnsweringKeys answering;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto keyLength = recordKeyLength(line);
        if (!keyLength || recordHasNoAnswers(line, *keyLength))
            continue;
        const std::string_view key = line.substr(0, *keyLength);
        if (UpperCyrillic(key) != key) {
            dead.push_back({i, std::string(key), DeadKey::Reason::LowerCase, 0, {}});
        } else if (const auto parts = answering.partsOf(key);
                   const auto* earlier = shadowOf(key, parts)) {
            dead.push_back({i, std::string(key), DeadKey::Reason::Shadowed, earlier->index,
                            std::string(earlier->key)});
        }
        answering.add(i, key);
    }
    return dead;
}

} // namespace quelta::engine
