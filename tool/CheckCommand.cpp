// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "KeyTrapReport.h"
#include "engine/KeyLint.h"
#include "engine/KnowledgeBaseRecord.h"
#include "store/BaseFiles.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/PathResolver.h"
#include "store/PhraseFile.h"
#include "store/SafeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

const char* const checkUsage = R"(Usage: quelta-base check [--words LIST [--all]] [DIR]

Checks the Base of a Quelta working folder DIR (default: the working directory) and prints one
line per finding, then the counts of records, answers and list lines.

Problems, which break reading: a phrase file missing or unreadable, and a line of Words.Dat
after the header line that is not a record (a key, "^", then answers each closed by ";").

Warnings, which Quelta reads past: a key that can never answer, because a key of an earlier
record with answers is found in every phrase in which it is found, or because it holds a
lower-case letter; a line repeated in W1.Dat or W2.Dat; a temporary file left by an
interrupted save; and names in Base that differ only by letter case.

With --words, it also finds the traps of short keys in LIST, a UTF-8 list of words separated
by white space (such as "aspell -l ru dump master | aspell -l ru expand" prints): for each key
of Words.Dat, the word forms that it answers when one is said alone while it is found inside
them, or while it begins them as a part of a longer word, each as a "trap:" line with the
shortest of them (every one with --all). Traps do not change the exit status.

Line numbers count from 1, the header line being line 1, as in
"quelta-base cat FILE | cat -n". Exits with 0 when no problem was found, 1 otherwise, and 2
when it is called wrongly or LIST cannot be read.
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

void lintKeys(const std::vector<std::string>& lines, Findings& findings) {
    for (const DeadKey& dead : findDeadKeys(lines)) {
        std::string text =
            at(knowledgeBase, dead.index) + "the key " + inQuotes(dead.key) + " never answers: ";
        if (dead.reason == DeadKey::Reason::LowerCase)
            text += "it holds a lower-case letter, and phrases are upper-cased before the search";
        else
            text += "the key " + inQuotes(dead.shadowKey) + " of line " +
                    std::to_string(dead.shadowIndex + 1) +
                    " is found first in every phrase that holds it";
        findings.warning(text);
    }
}

// Checks the records of the knowledge base, line 0 (the header) excluded, with the same
// record functions as the lookup, and prints the counts.
void checkRecords(const std::vector<std::string>& lines, Findings& findings, std::ostream& out) {
    std::size_t records = 0;
    std::size_t answers = 0;
    std::size_t keysWithoutAnswers = 0;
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
    }
    lintKeys(lines, findings);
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

// What the command line asks for.
struct CheckRequest {
    std::filesystem::path dir = ".";
    std::optional<std::filesystem::path> wordList; // --words LIST
    std::optional<engine::WordForms> words;        // its forms, once read
    bool allForms = false;                         // --all
};

// Checks the Base under `request.dir`, reading it only; returns the number of problems.
std::size_t checkBase(const CheckRequest& request, std::ostream& out) {
    const std::filesystem::path& dir = request.dir;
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
            const std::vector<std::string> lines = loadPhraseFile(phraseFilePath(name), dir);
            if (name == knowledgeBase) {
                checkRecords(lines, findings, out);
                if (request.words)
                    printKeyTraps(lines, *request.words, request.wordList->string(),
                                  request.allForms, out);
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

// Reads "[--words LIST [--all]] [DIR]"; on misuse a message and the usage go to `err` and 2 is
// returned.
std::optional<int> parseCheckArguments(const std::vector<std::string>& args, CheckRequest& request,
                                       std::ostream& err) {
    const auto misuse = [&](const std::string& message) {
        err << "quelta-base check: " << message << "\n\n" << checkUsage;
        return 2;
    };
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--words") {
            if (i + 1 == args.size())
                return misuse("--words needs a LIST");
            request.wordList = args[++i];
        } else if (args[i] == "--all") {
            request.allForms = true;
        } else {
            folders.push_back(args[i]);
        }
    }
    if (folders.size() > 1)
        return misuse("expected at most one DIR");
    if (request.allForms && !request.wordList)
        return misuse("--all goes with --words");
    if (!folders.empty())
        request.dir = folders.front();
    return std::nullopt;
}

} // namespace

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << checkUsage;
        return 0;
    }
    CheckRequest request;
    if (const auto status = parseCheckArguments(args, request, err))
        return *status;
    std::error_code error;
    if (!std::filesystem::is_directory(request.dir, error)) {
        err << "quelta-base check: no folder " << request.dir.string() << '\n';
        return 1;
    }
    if (request.wordList) {
        request.words = readWordForms(*request.wordList);
        if (!request.words) {
            err << "quelta-base check: cannot read the word list " << request.wordList->string()
                << '\n';
            return 2;
        }
    }
    const std::size_t problems = checkBase(request, out);
    return finishOutput("check", problems == 0 ? 0 : 1, out, err);
}

} // namespace quelta::tool
