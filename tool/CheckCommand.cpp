// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "engine/KnowledgeBaseRecord.h"
#include "engine/PhraseScan.h"
#include "engine/TextForms.h"
#include "store/BaseFiles.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"
#include "store/SaveLeftovers.h"
#include "store/file/PathResolver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

const char* const checkUsage = R"(Usage: quelta-base check [DIR]

Checks the Base of a Quelta working folder DIR (default: the working directory) and prints one
line per finding, then the counts of records, answers and list lines.

Problems, which break reading: a phrase file missing or unreadable, and a line of Words.Dat
after the header line that is not a record (a key, "^", then answers each closed by ";").

Warnings, which Quelta reads past: a key that can never answer, because a key of an earlier
record with answers is found in every phrase in which it is found, or because it holds a
lower-case letter; a line repeated in W1.Dat or W2.Dat; a phrase file that ends without the
closing brace of its document or in the middle of a line, as a file cut off does; a temporary
file left by an interrupted save; and names in Base that differ only by letter case.

Line numbers count from 1, the header line being line 1, as in
"quelta-base cat FILE | cat -n". Exits with 0 when no problem was found, 1 otherwise.
)";

constexpr std::string_view knowledgeBase = knowledgeBaseFile;

std::string plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// The findings printed so far, problems and warnings counted apart.
class Findings {
public:
    explicit Findings(std::ostream& out) : out_(out) {}
    void problem(const std::string& text) {
        out_ << "problem: " << text << '\n';
        ++problems;
    }
    void warning(const std::string& text) {
        out_ << "warning: " << text << '\n';
        ++warnings;
    }
    std::size_t problems = 0;
    std::size_t warnings = 0;

private:
    std::ostream& out_;
};

std::string at(std::string_view file, std::size_t index) {
    return std::string(file) + " line " + std::to_string(index + 1) + ": ";
}

struct AnsweringKey {
    std::size_t index;
    std::string_view key;
};

// The answering keys met so far, for finding those that are a contiguous part of a later key
// (the only ones the phrase scan can find in it) without comparing every pair of keys: the
// later key's parts of the lengths those keys have are looked up, so a knowledge base grown
// to many thousands of records is checked in seconds, not hours.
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

// A key that never answers: shadowed by an earlier answering key, or never found at all in a
// phrase that is always upper-cased before the scan.
void lintKey(std::size_t index, std::string_view key, const AnsweringKeys& earlier,
             Findings& findings) {
    if (UpperCyrillic(key) != key) {
        findings.warning(at(knowledgeBase, index) + "the key " + inQuotes(key) +
                         " never answers: it holds a lower-case letter, and phrases are "
                         "upper-cased before the search");
        return;
    }
    for (const AnsweringKey& first : earlier.partsOf(key)) {
        // The cheap test first: the earlier key must be found in the later key itself.
        if (!PhraseScan(key, first.key) || !phraseScanAlwaysFindsFirst(first.key, key))
            continue;
        findings.warning(at(knowledgeBase, index) + "the key " + inQuotes(key) +
                         " never answers: the key " + inQuotes(first.key) + " of line " +
                         std::to_string(first.index + 1) +
                         " is found first in every phrase "
                         "that holds it");
        return;
    }
}

// Checks the records of the knowledge base, line 0 (the header) excluded, with the same
// record functions as the lookup, and prints the counts.
void checkRecords(const std::vector<std::string>& lines, Findings& findings, std::ostream& out) {
    std::size_t records = 0;
    std::size_t answers = 0;
    std::size_t keysWithoutAnswers = 0;
    AnsweringKeys answering;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto keyLength = recordKeyLength(line);
        if (!keyLength) {
            findings.problem(at(knowledgeBase, i) +
                             "no \"^\" after the first character: " + inQuotes(line));
            continue;
        }
        ++records;
        if (recordHasNoAnswers(line, *keyLength)) {
            ++keysWithoutAnswers;
            continue;
        }
        const RecordAnswerTexts texts = recordAnswerTexts(line, *keyLength);
        answers += texts.closed.size();
        if (!texts.open.empty())
            findings.problem(at(knowledgeBase, i) +
                             "the last answer is not closed by \";\": " + inQuotes(texts.open));
        const std::string_view key = std::string_view(line).substr(0, *keyLength);
        lintKey(i, key, answering, findings);
        answering.add(i, key);
    }
    out << knowledgeBase << ": " << plural(records, "record") << ", " << plural(answers, "answer")
        << ", " << plural(keysWithoutAnswers, "key") << " still without answers\n";
}

// A line of a phrase list said twice; the header line is not a phrase.
void lintRepeatedLines(std::string_view name, const std::vector<std::string>& lines,
                       Findings& findings) {
    std::map<std::string_view, std::size_t> first;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto [earlier, isNew] = first.emplace(lines[i], i);
        if (!isNew)
            findings.warning(at(name, i) + "the same as line " +
                             std::to_string(earlier->second + 1) + ": " + inQuotes(lines[i]));
    }
}

// The signs of a file cut off, which reading goes past.
void lintEnd(std::string_view name, std::size_t lineCount, const DocumentEnd& end,
             Findings& findings) {
    if (end.unclosedDocument)
        findings.warning(std::string(name) +
                         ": the document ends without its closing brace: the file may have "
                         "been cut off");
    if (end.unendedLine && lineCount > 0)
        findings.warning(at(name, lineCount - 1) +
                         "the file ends in the middle of this line: it may have been cut off");
}

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// Leftovers of interrupted saves in the Base folder.
// Run under the Base's lock, when no save can be running: each one found was left by a save
// that was interrupted.
void lintLeftovers(const std::filesystem::path& base, Findings& findings) {
    for (const auto& leftover : findSaveLeftovers(base))
        findings.warning("Base/" + leftover.filename().string() +
                         ": a temporary file left by an interrupted save");
}

// Entries of `folder` that Quelta cannot tell apart from one of `wanted`, as it matches names
// without regard to letter case.
template <typename Names>
void lintCaseTwins(const std::filesystem::path& folder, const Names& wanted, Findings& findings) {
    std::map<std::string, std::vector<std::string>> byFoldedName;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        byFoldedName[lowerAscii(name)].push_back(name);
    }
    for (std::string_view file : wanted) {
        auto names = byFoldedName[lowerAscii(std::string(file))];
        if (names.size() < 2)
            continue;
        std::sort(names.begin(), names.end());
        const auto read = resolvePathIgnoringCase(file, folder);
        std::string text = "names that differ only by letter case:";
        for (const std::string& name : names)
            text += " " + name;
        findings.warning(text + "; Quelta reads " + read->filename().string());
    }
}

// Checks the Base under `dir`, reading it only; returns the number of problems.
std::size_t checkBase(const std::filesystem::path& dir, std::ostream& out) {
    const auto base = resolvePathIgnoringCase("Base", dir);
    std::error_code error;
    if (!base || !std::filesystem::is_directory(*base, error)) {
        out << "No folder Base in " << dir.string() << "\n1 problem found.\n";
        return 1;
    }
    out << "Checking " << base->string() << '\n';
    // Shared with other readers; a writer waits until the check is done.
    std::optional<BaseLock> lock;
    try {
        lock.emplace(dir, LockMode::Shared);
    } catch (const FileError& e) {
        out << e.terminalText() << "\n1 problem found.\n";
        return 1;
    }
    Findings findings(out);
    lintCaseTwins(dir, std::array<std::string_view, 1>{"Base"}, findings);
    lintCaseTwins(*base, baseFileNames, findings);
    lintLeftovers(*base, findings);
    for (std::string_view name : baseFileNames) {
        try {
            std::vector<std::string> lines;
            const DocumentEnd end = forEachPhraseFileLine(
                phraseFilePath(name), [&lines](std::string_view line) { lines.emplace_back(line); },
                dir);
            lintEnd(name, lines.size(), end, findings);
            if (name == knowledgeBase) {
                checkRecords(lines, findings, out);
                continue;
            }
            if (name == questionListFile || name == otherListFile)
                lintRepeatedLines(name, lines, findings);
            out << name << ": " << plural(lines.size(), "line") << '\n';
        } catch (const FileError& e) {
            findings.problem(std::string(name) + ": " + e.terminalText());
        } catch (const std::bad_alloc&) {
            findings.problem(std::string(name) + ": " + FileError::failedToLoad(ENOMEM).what());
        }
    }
    if (findings.problems > 0)
        out << plural(findings.problems, "problem") << " found.\n";
    else if (findings.warnings == 0)
        out << "All is well.\n";
    else
        out << "No problem found.\n";
    if (findings.warnings > 0)
        out << plural(findings.warnings, "warning") << ".\n";
    return findings.problems;
}

} // namespace

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << checkUsage;
        return 0;
    }
    if (args.size() > 1) {
        err << "quelta-base check: expected at most one DIR\n\n" << checkUsage;
        return 2;
    }
    const std::filesystem::path dir =
        args.empty() ? std::filesystem::path(".") : std::filesystem::path(args[0]);
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        err << "quelta-base check: no folder " << dir.string() << '\n';
        return 1;
    }
    const std::size_t problems = checkBase(dir, out);
    return finishOutput("check", problems == 0 ? 0 : 1, out, err);
}

} // namespace quelta::tool
