// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "TerminalText.h"
#include "engine/TextForms.h"
#include "store/BaseFiles.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"

#include <ostream>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

const char* const findUsage = R"(Usage: quelta-base find TEXT [DIR]

Prints every line of the phrase files of the Base in DIR (default: the working directory) that
holds TEXT (UTF-8), letter case ignored, Cyrillic included, as "FILE line N: text" with N
counted from 1, the header line being line 1. Control characters in a printed line are shown
escaped ("\t", "\x1B"). TEXT is refused if Windows-1251 lacks one of its characters or it
holds a control character.

Exit status:
  0   a line matched
  1   no line matched, or the output could not be written
  2   a phrase file could not be read, the Base stayed in use by another program for too
      long, the arguments were misused, TEXT was refused, or DIR is no folder
)";

// Letter case folded: Cyrillic by Quelta's own upper-casing, Latin as ASCII.
std::string folded(std::string_view cp1251) {
    // Needle and lines go through the same folding, so "Привет" and "ПРИВЕТ", or "ab" and "AB",
    // compare equal; bytes outside both alphabets pass unchanged.
    std::string text = UpperCyrillic(cp1251);
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Both flags can be set in one run; `runFind` lets a failure outrank a match.
struct FindResult {
    bool matched = false;
    bool failed = false;
};

// Searches each phrase file of the Base in `dir`, reading it only.
FindResult findInBase(const std::filesystem::path& dir, const std::string& text, std::ostream& out,
                      std::ostream& err) {
    // The needle is folded once; each line is folded anew for its comparison.
    const std::string needle = folded(text);
    FindResult result;
    // The shared lock lives until the function returns, so every file is read under it; a failure
    // to take it throws, and `runFind` catches that.
    const BaseLock lock(dir, LockMode::Shared);
    for (std::string_view name : baseFileNames) {
        // The try sits inside the loop, so a file that cannot be read is reported and the
        // remaining files are still searched.
        try {
            const std::vector<std::string> lines = loadPhraseFile(phraseFilePath(name), dir);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (folded(lines[i]).find(needle) == std::string::npos)
                    continue;
                out << name << " line " << i + 1 << ": " << shownLine(lines[i]) << '\n';
                result.matched = true;
            }
        } catch (const FileError& e) {
            reportFileError("find", e, err);
            result.failed = true;
        }
    }
    return result;
}

} // namespace

int runFind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TextAndFolder parsed;
    // No dry-run flag is allowed here, so "--dry-run" is taken as TEXT.
    if (const auto status = parseTextAndFolder({"find", findUsage}, args, parsed, out, err))
        return *status;
    FindResult result;
    try {
        result = findInBase(parsed.dir, parsed.text, out, err);
    } catch (const FileError& e) { // the Base's lock: in use, or its file cannot be made
        reportFileError("find", e, err);
        result.failed = true;
    }
    // Failure outranks a match: one file matching and another unreadable gives 2; finishOutput may
    // still turn the status into 1 when the output could not be written.
    return finishOutput("find", result.failed ? 2 : result.matched ? 0 : 1, out, err);
}

} // namespace quelta::tool
