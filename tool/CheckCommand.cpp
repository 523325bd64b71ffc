// SPDX-License-Identifier: MIT
#include "CheckLints.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "KeyTrapReport.h"
#include "TerminalText.h"
#include "store/BaseFiles.h"
#include "store/BaseLock.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"
#include "store/file/PathResolver.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::tool {

using namespace quelta::store;

namespace {

// Printed for a request for help, and after every misuse message that parseCheckArguments writes.
const char* const checkUsage = R"(Usage: quelta-base check [--words LIST [--all]] [DIR]

Checks the Base of a Quelta working folder DIR (default: the working directory) and prints one
line per finding, then the counts of records, answers and list lines. DIR may also name the
folder Base itself.

Problems, which break reading: a phrase file missing, unreadable or empty (without even its
header line), and a line of Words.Dat after the header line that is not a record (a key, "^",
then answers each closed by ";").

Warnings, which Quelta reads past: a key that can never answer, because a key of an earlier
record with answers is found in every phrase in which it is found, or because it holds a
lower-case letter; a line repeated in W1.Dat or W2.Dat; a phrase file that ends without the
closing brace of its document or in the middle of a line, as a file cut off does; a temporary
file left by an interrupted save; and names in Base that differ only by letter case.

With --words, it also finds the traps of short keys in LIST, a UTF-8 list of words separated
by white space (such as "aspell -l ru dump master | aspell -l ru expand" prints): for each key
of Words.Dat, the word forms that it answers when one is said alone while it is found inside
them, or while it begins them as a part of a longer word, each as a "trap:" line with the
shortest of them (every one with --all). Traps do not change the exit status.

Line numbers count from 1, the header line being line 1, as in
"quelta-base cat FILE | cat -n".

Exit status:
  0   no problem was found (warnings may have been printed)
  1   a problem was found, DIR is no folder, or the output could not be written
  2   the arguments were misused, or LIST cannot be read
)";

// A string_view, so that it compares directly with the names taken from baseFileNames.
constexpr std::string_view knowledgeBase = knowledgeBaseFile;

// The folder Base in `dir`, found without regard to letter case, if there is one.
std::optional<std::filesystem::path> baseFolderIn(const std::filesystem::path& dir) {
    // A non-directory entry named like Base, or an error from is_directory, counts as no Base at
    // all.
    const auto base = resolvePathIgnoringCase("Base", dir);
    std::error_code error;
    if (!base || !std::filesystem::is_directory(*base, error))
        return std::nullopt;
    return base;
}

// The working folder whose Base the user means by `dir`: `dir` itself when it holds a Base;
// otherwise, when `dir` is the Base of the folder above it (as "check Base" names it, or "check"
// run inside Base), that folder above.
std::filesystem::path workDirMeant(const std::filesystem::path& dir) {
    // The usual case: `dir` is the working folder itself.
    if (baseFolderIn(dir))
        return dir;
    std::error_code error;
    // canonical resolves "." and links, so "check" run inside Base gets the folder's real name. On
    // any error `dir` is kept, and checkBase then reports that there is no Base.
    const std::filesystem::path itself = std::filesystem::canonical(dir, error);
    // lowerAscii lets "BASE" or "base" count as well, matching how Quelta finds file names.
    if (error || lowerAscii(itself.filename().string()) != "base")
        return dir;
    const auto base = baseFolderIn(itself.parent_path());
    // The folder above must resolve its Base to this very folder. If it picks a different case
    // twin (say "Base" beside this "base"), `dir` is kept unchanged.
    if (!base || !std::filesystem::equivalent(*base, itself, error))
        return dir;
    // The folder above is returned, so the lock and the file paths are taken from the working
    // folder.
    return itself.parent_path();
}

// What the command line asks for.
struct CheckRequest {
    // The working directory when no DIR is given.
    std::filesystem::path dir = ".";
    std::optional<std::filesystem::path> wordList; // --words LIST
    // Filled by runCheck only when wordList is set, which is why checkBase may dereference
    // wordList whenever this holds a value.
    std::optional<engine::WordForms> words;        // its forms, once read
    bool allForms = false;                         // --all
};

// Checks the Base under `dir`, reading it only; returns the number of problems.
std::size_t checkBase(const std::filesystem::path& dir, const CheckRequest& request,
                      std::ostream& out) {
    // A missing Base is counted as one problem, so the check ends with status 1.
    const auto base = baseFolderIn(dir);
    if (!base) {
        out << "No folder Base in " << terminalText(dir.string())
            << ": give the working folder that holds Base\n1 problem found.\n";
        return 1;
    }
    out << "Checking " << terminalText(base->string()) << '\n';
    // Shared with other readers; a writer waits until the check is done.
    std::optional<BaseLock> lock;
    try {
        // The lock goes on the working folder. If it cannot be had, that is one problem and no
        // file is read.
        lock.emplace(dir, LockMode::Shared);
    } catch (const FileError& e) {
        out << terminalText(e.terminalText()) << "\n1 problem found.\n";
        return 1;
    }
    Findings findings(out);
    // The name lints come first: case twins of Base in the working folder, case twins of each
    // phrase file, then leftovers of interrupted saves.
    const std::array<std::string_view, 1> baseFolderName = {"Base"};
    lintCaseTwins(dir, baseFolderName, findings);
    lintCaseTwins(*base, baseFileNames, findings);
    lintLeftovers(*base, findings);
    // Each file is read whole into `lines`, because the end, emptiness, record and repeat lints
    // all need the same lines.
    for (std::string_view name : baseFileNames) {
        try {
            std::vector<std::string> lines;
            // phraseFilePath is relative to `dir`, and it is resolved there without regard to
            // case.
            const DocumentEnd end = forEachPhraseFileLine(
                phraseFilePath(name), [&lines](std::string_view line) { lines.emplace_back(line); },
                dir);
            // The end and emptiness lints run for every file read, Words.Dat included.
            lintEnd(name, lines.size(), end, findings);
            lintEmptyFile(*base, name, lines, findings);
            // Words.Dat skips the plain line count, because checkRecords prints its own counts of
            // records and answers.
            if (name == knowledgeBase) {
                checkRecords(lines, findings, out);
                if (request.words)
                    printKeyTraps(lines, *request.words, request.wordList->string(),
                                  request.allForms, out);
                continue;
            }
            // Only the two phrase lists are checked for repeated lines.
            if (name == questionListFile || name == otherListFile)
                lintRepeatedLines(name, lines, findings);
            out << name << ": " << plural(lines.size(), "line") << '\n';
        } catch (const FileError& e) {
            findings.problem(std::string(name) + ": " + terminalText(e.terminalText()));
        } catch (const std::bad_alloc&) {
            // A file too large to hold in memory is reported as a load failure with ENOMEM.
            findings.problem(std::string(name) + ": " + FileError::failedToLoad(ENOMEM).what());
        }
    }
    // "All is well." is printed only when there are neither problems nor warnings; otherwise
    // warnings alone give "No problem found.".
    if (findings.problems > 0)
        out << plural(findings.problems, "problem") << " found.\n";
    else if (findings.warnings == 0)
        out << "All is well.\n";
    else
        out << "No problem found.\n";
    if (findings.warnings > 0)
        out << plural(findings.warnings, "warning") << ".\n";
    // Any nonzero count makes runCheck exit with 1.
    return findings.problems;
}

// Reads "[--words LIST [--all]] [DIR]"; on misuse a message and the usage go to `err` and 2 is
// returned.
std::optional<int> parseCheckArguments(const std::vector<std::string>& args, CheckRequest& request,
                                       std::ostream& err) {
    // The returned 2 becomes the optional that tells runCheck to stop.
    const auto misuse = [&](const std::string& message) {
        err << "quelta-base check: " << message << "\n\n" << checkUsage;
        return 2;
    };
    std::vector<std::string> folders;
    // Options may come before or after DIR. "--words" always takes the next argument, so "--words
    // --all" makes "--all" the LIST.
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
    // Every argument that is not an option counts toward DIR, so two such arguments are a misuse.
    if (folders.size() > 1)
        return misuse("expected at most one DIR");
    // "--all" without a list is refused even when it comes before a later "--words".
    if (request.allForms && !request.wordList)
        return misuse("--all goes with --words");
    if (!folders.empty())
        request.dir = folders.front();
    // No value means the request is complete and the check goes on.
    return std::nullopt;
}

} // namespace

// The order is help, arguments, folder, word list, then the check itself. Each step can end the
// command with its own status.
int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << checkUsage;
        return 0;
    }
    CheckRequest request;
    // Any value here is the misuse status 2.
    if (const auto status = parseCheckArguments(args, request, err))
        return *status;
    std::error_code error;
    // An error from is_directory is treated as no folder, with status 1 and not 2.
    if (!std::filesystem::is_directory(request.dir, error)) {
        err << "quelta-base check: no folder " << terminalText(request.dir.string()) << '\n';
        return 1;
    }
    if (request.wordList) {
        // The list is read before any Base output or lock, so an unreadable list ends the command
        // with 2 and nothing printed on `out`.
        request.words = readWordForms(*request.wordList);
        if (!request.words) {
            err << "quelta-base check: cannot read the word list "
                << terminalText(request.wordList->string()) << '\n';
            return 2;
        }
    }
    // workDirMeant lets "check Base", or "check" run inside Base, check the folder above.
    const std::size_t problems = checkBase(workDirMeant(request.dir), request, out);
    return finishOutput("check", problems == 0 ? 0 : 1, out, err);
}

} // namespace quelta::tool
