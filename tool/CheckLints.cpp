// SPDX-License-Identifier: MIT
#include "CheckLints.h"

#include "CommandSupport.h"
#include "TerminalText.h"
#include "engine/KeyLint.h"
#include "engine/KnowledgeBaseRecord.h"
#include "store/BaseFiles.h"
#include "store/SaveLeftovers.h"
#include "store/file/PathResolver.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

// A string_view, so that lineOf and the stream output take it directly.
constexpr std::string_view knowledgeBase = knowledgeBaseFile;

// Each dead key's index counts from the header line at 0, so the shadowing line is shown as
// shadowIndex + 1, the same way lineOf numbers lines.
void lintKeys(const std::vector<std::string>& lines, Findings& findings) {
    for (const DeadKey& dead : findDeadKeys(lines)) {
        std::string text = lineOf(knowledgeBase, dead.index) + "the key " + inQuotes(dead.key) +
                           " never answers: ";
        if (dead.reason == DeadKey::Reason::LowerCase)
            text += "it holds a lower-case letter, and phrases are upper-cased before the search";
        else
            text += "the key " + inQuotes(dead.shadowKey) + " of line " +
                    std::to_string(dead.shadowIndex + 1) +
                    " is found first in every phrase that holds it";
        findings.warning(text);
    }
}

} // namespace

// Printed at once and counted; checkBase turns the count into the summary and the exit status.
void Findings::problem(const std::string& text) {
    out_ << "problem: " << text << '\n';
    ++problems;
}

// Counted apart from problems, so warnings alone leave the exit status at 0.
void Findings::warning(const std::string& text) {
    out_ << "warning: " << text << '\n';
    ++warnings;
}

// Adds "s" for every count but 1, so 0 gives "0 records".
std::string plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

std::string lineOf(std::string_view file, std::size_t index) {
    return std::string(file) + " line " + std::to_string(index + 1) + ": ";
}

void checkRecords(const std::vector<std::string>& lines, Findings& findings, std::ostream& out) {
    std::size_t records = 0;
    std::size_t answers = 0;
    std::size_t keysWithoutAnswers = 0;
    // Starts at 1 so the header line is never taken for a record.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A line with no "^" after its first character is a problem and is not counted as a
        // record.
        const auto keyLength = recordKeyLength(line);
        if (!keyLength) {
            findings.problem(lineOf(knowledgeBase, i) +
                             "no \"^\" after the first character: " + inQuotes(line));
            continue;
        }
        ++records;
        // A key with no answers yet still counts as a record, but adds no answers.
        if (recordHasNoAnswers(line, *keyLength)) {
            ++keysWithoutAnswers;
            continue;
        }
        // Only answers closed by ";" are counted. Trailing text without one is reported as a
        // problem, not as an answer.
        const RecordAnswerTexts texts = recordAnswerTexts(line, *keyLength);
        answers += texts.closed.size();
        if (!texts.open.empty())
            findings.problem(lineOf(knowledgeBase, i) +
                             "the last answer is not closed by \";\": " + inQuotes(texts.open));
    }
    // Dead keys are warned after every record problem has been printed.
    lintKeys(lines, findings);
    out << knowledgeBase << ": " << plural(records, "record") << ", " << plural(answers, "answer")
        << ", " << plural(keysWithoutAnswers, "key") << " still without answers\n";
}

void lintRepeatedLines(std::string_view name, const std::vector<std::string>& lines,
                       Findings& findings) {
    std::map<std::string_view, std::size_t> first;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto [earlier, isNew] = first.emplace(lines[i], i);
        if (!isNew)
            findings.warning(lineOf(name, i) + "the same as line " +
                             std::to_string(earlier->second + 1) + ": " + inQuotes(lines[i]));
    }
}

void lintEnd(std::string_view name, std::size_t lineCount, const DocumentEnd& end,
             Findings& findings) {
    if (end.unclosedDocument)
        findings.warning(std::string(name) +
                         ": the document ends without its closing brace: the file may have "
                         "been cut off");
    // With no line there is nothing to point at, and lineCount - 1 would wrap around.
    if (end.unendedLine && lineCount > 0)
        findings.warning(lineOf(name, lineCount - 1) +
                         "the file ends in the middle of this line: it may have been cut off");
}

std::string lowerAscii(std::string text) {
    // Only bytes 'A' to 'Z' change, so Cyrillic and other non-ASCII bytes compare as they are.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// Each leftover is named by its file name under "Base/", whatever the folder is called.
void lintLeftovers(const std::filesystem::path& base, Findings& findings) {
    for (const auto& leftover : findSaveLeftovers(base))
        findings.warning("Base/" + terminalText(leftover.filename().string()) +
                         ": a temporary file left by an interrupted save");
}

void lintEmptyFile(const std::filesystem::path& base, std::string_view name,
                   const std::vector<std::string>& lines, Findings& findings) {
    // Only a file that gave no line at all is reported.
    if (!lines.empty())
        return;
    std::error_code error;
    const auto file = resolvePathIgnoringCase(name, base);
    // A size of exactly 0 gets its own message. Anything else, including an error while reading
    // the size, is reported as a file with bytes but no line.
    if (file && std::filesystem::file_size(*file, error) == 0 && !error)
        findings.problem(std::string(name) + ": the file is empty (0 bytes), without even its "
                                             "header line");
    else
        findings.problem(std::string(name) + ": the file holds no line, not even its header line");
}

void lintCaseTwins(const std::filesystem::path& folder, std::span<const std::string_view> wanted,
                   Findings& findings) {
    std::map<std::string, std::vector<std::string>> byFoldedName;
    std::error_code error;
    // Every entry is grouped by its ASCII-lowered name, so names that differ only by case land in
    // one list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        byFoldedName[lowerAscii(name)].push_back(name);
    }
    for (std::string_view file : wanted) {
        // operator[] yields an empty list for a name not present, which the size test below passes
        // over.
        auto names = byFoldedName[lowerAscii(std::string(file))];
        // One entry alone is no twin.
        if (names.size() < 2)
            continue;
        // Sorted so that the warning lists the names in the same order on every run.
        std::sort(names.begin(), names.end());
        const auto read = resolvePathIgnoringCase(file, folder);
        std::string text = "names that differ only by letter case:";
        for (const std::string& name : names)
            text += " " + terminalText(name);
        findings.warning(text + "; Quelta reads " + terminalText(read->filename().string()));
    }
}

} // namespace quelta::tool
