// SPDX-License-Identifier: MIT
#include "KeyTrapReport.h"

#include "CommandSupport.h"
#include "TerminalText.h"
#include "store/BaseFiles.h"
#include "store/Cp1251.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

namespace quelta::tool {

namespace {

// Forms shown for a key unless every form is asked for: the shortest ones, which are the
// commonest words as a rule.
constexpr std::size_t formsShown = 8;

// `forms` is taken by value, so sorting leaves the caller's list alone; the stable sort by length
// keeps forms of equal length in their given order.
std::string formList(std::vector<std::string> forms, bool all) {
    std::stable_sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
        return a.size() < b.size();
    });
    // Example: 10 forms without `all` shows the 8 shortest and appends " and 2 more"; with `all`,
    // or with 8 forms or fewer, no tail is added.
    const std::size_t shown = all ? forms.size() : std::min(forms.size(), formsShown);
    std::string text;
    for (std::size_t i = 0; i < shown; ++i)
        text += (i == 0 ? "" : " ") + terminalText(store::cp1251ToUtf8(forms[i]));
    if (shown < forms.size())
        text += " and " + std::to_string(forms.size() - shown) + " more";
    return text;
}

void printTrap(const engine::KeyTrap& trap, bool all, std::ostream& out) {
    const std::string where = std::string(store::knowledgeBaseFile) + " line " +
                              std::to_string(trap.index + 1) + ": " + inQuotes(trap.key);
    // A trap prints one line for each non-empty list, so two, one, or none if both lists are
    // empty.
    if (!trap.inside.empty())
        out << "trap: " << where << " is found inside " << trap.inside.size()
            << " word forms: " << formList(trap.inside, all) << '\n';
    if (!trap.longer.empty())
        out << "trap: " << where << " begins " << trap.longer.size()
            << " longer word forms: " << formList(trap.longer, all) << '\n';
}

} // namespace

std::optional<engine::WordForms> readWordForms(const std::filesystem::path& file) {
    // Binary mode hands the bytes to wordFormsOf unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets eof and fail, which is normal; only `bad` marks a read that failed.
    if (in.bad())
        return std::nullopt;
    return engine::wordFormsOf(text);
}

void printKeyTraps(const std::vector<std::string>& lines, const engine::WordForms& words,
                   const std::string& listName, bool all, std::ostream& out) {
    out << "Word forms: " << words.forms.size() << " from " << terminalText(listName);
    // The skipped count is mentioned only when it is non-zero.
    if (words.skipped > 0)
        out << " (" << words.skipped << " words skipped: Windows-1251 cannot write them)";
    out << '\n';
    // A key counts once in each summary total where its list is non-empty, so a key with both
    // lists counts in both; the form totals add up the list sizes.
    std::size_t insideKeys = 0, insideForms = 0, longerKeys = 0, longerForms = 0;
    for (const engine::KeyTrap& trap : engine::findKeyTraps(lines, words.forms)) {
        printTrap(trap, all, out);
        insideKeys += trap.inside.empty() ? 0 : 1;
        insideForms += trap.inside.size();
        longerKeys += trap.longer.empty() ? 0 : 1;
        longerForms += trap.longer.size();
    }
    out << "Traps: " << insideKeys << " keys found inside " << insideForms << " word forms, "
        << longerKeys << " keys beginning " << longerForms << " longer ones.\n";
}

} // namespace quelta::tool
