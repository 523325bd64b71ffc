// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// The word forms a record of the knowledge base answers when each is said alone: a short key
// hides inside words it was never meant for («РАБОТ» in «ЗАРАБОТОК», «ПОКА» in «ПОКАЗАТЬ»).
struct KeyTrap {
    std::size_t index = 0; // the record's line index, the header line being 0
    std::string key;
    std::vector<std::string> inside; // forms that do not begin with the key
    std::vector<std::string> longer; // forms that begin with the key and go on
};

// For each answering record of the knowledge base `lines` (line 0 is the header), the forms of
// `forms` that it answers: those in which the phrase scan finds its key while no earlier
// record answers them first, exactly as the lookup decides for a phrase of that one word.
// `forms` are match forms (upper-cased Windows-1251); a form equal to the key is no trap. Only
// records that answer at least one form are listed, in file order, each list in the order of
// `forms`.
std::vector<KeyTrap> findKeyTraps(const std::vector<std::string>& lines,
                                  const std::vector<std::string>& forms);

// The words of a UTF-8 word list (separated by white space, as a spelling dictionary's
// expansion prints them) as match forms: upper-cased Windows-1251, sorted, each once.
struct WordForms {
    std::vector<std::string> forms;
    std::size_t skipped = 0; // words Windows-1251 cannot write
};
WordForms wordFormsOf(std::string_view utf8List);

} // namespace quelta::engine
