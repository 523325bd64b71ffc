// SPDX-License-Identifier: MIT
#include "KeyTraps.h"

#include "KnowledgeBaseRecord.h"
#include "PhraseScan.h"
#include "TextForms.h"
#include "store/Cp1251.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace quelta::engine {

namespace {

std::size_t pairIndex(char first, char second) {
    return static_cast<std::size_t>(static_cast<unsigned char>(first)) * 256 +
           static_cast<unsigned char>(second);
}

// For each pair of adjacent characters, the forms that hold it: a key the scan finds in a form
// is a contiguous part of it, so only the forms holding the key's rarest pair need scanning. A
// word list of a million forms is then searched in seconds, not hours.
class FormsByPair {
public:
    explicit FormsByPair(const std::vector<std::string>& forms) : byPair_(256 * 256) {
        for (std::size_t f = 0; f < forms.size(); ++f) {
            const std::string& form = forms[f];
            for (std::size_t i = 0; i + 1 < form.size(); ++i) {
                std::vector<std::uint32_t>& holders = byPair_[pairIndex(form[i], form[i + 1])];
                if (holders.empty() || holders.back() != f)
                    holders.push_back(static_cast<std::uint32_t>(f));
            }
        }
    }
    // The forms holding the pair of `key` (at least two characters long) that fewest forms hold.
    const std::vector<std::uint32_t>& candidatesFor(std::string_view key) const {
        const std::vector<std::uint32_t>* fewest = &byPair_[pairIndex(key[0], key[1])];
        for (std::size_t i = 1; i + 1 < key.size(); ++i) {
            const auto& holders = byPair_[pairIndex(key[i], key[i + 1])];
            if (holders.size() < fewest->size())
                fewest = &holders;
        }
        return *fewest;
    }

private:
    std::vector<std::vector<std::uint32_t>> byPair_;
};

struct Search {
    const std::vector<std::string>& forms;
    std::vector<bool> answered;
};

// Gives `key` every form not answered yet in which the scan finds it.
void catchForms(Search& search, std::string_view key, std::size_t f, KeyTrap& trap) {
    // The plain search, which the library does fast, passes over most forms: the scan only finds
    // a key where it occurs.
    if (search.answered[f] || search.forms[f].find(key) == std::string::npos ||
        !PhraseScan(search.forms[f], key))
        return;
    search.answered[f] = true;
    const std::string& form = search.forms[f];
    if (form == key)
        return;
    (form.starts_with(key) ? trap.longer : trap.inside).push_back(form);
}

} // namespace

std::vector<KeyTrap> findKeyTraps(const std::vector<std::string>& lines,
                                  const std::vector<std::string>& forms) {
    const FormsByPair index(forms);
    Search search{forms, std::vector<bool>(forms.size(), false)};
    std::vector<KeyTrap> traps;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto keyLength = recordKeyLength(line);
        if (!keyLength || recordHasNoAnswers(line, *keyLength))
            continue;
        KeyTrap trap{i, std::string(line.substr(0, *keyLength)), {}, {}};
        if (trap.key.size() == 1) {
            for (std::size_t f = 0; f < forms.size(); ++f)
                catchForms(search, trap.key, f, trap);
        } else {
            for (const std::uint32_t f : index.candidatesFor(trap.key))
                catchForms(search, trap.key, f, trap);
        }
        if (!trap.inside.empty() || !trap.longer.empty())
            traps.push_back(std::move(trap));
    }
    return traps;
}

WordForms wordFormsOf(std::string_view utf8List) {
    WordForms words;
    const auto isSpace = [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    };
    for (auto at = utf8List.begin(); at != utf8List.end();) {
        at = std::find_if_not(at, utf8List.end(), isSpace);
        const auto end = std::find_if(at, utf8List.end(), isSpace);
        if (at == end)
            break;
        const store::Cp1251Conversion word =
            store::convertUtf8ToCp1251(std::string_view(&*at, static_cast<std::size_t>(end - at)));
        if (word.ok)
            words.forms.push_back(matchForm(word.text));
        else
            ++words.skipped;
        at = end;
    }
    std::sort(words.forms.begin(), words.forms.end());
    words.forms.erase(std::unique(words.forms.begin(), words.forms.end()), words.forms.end());
    return words;
}

} // namespace quelta::engine
