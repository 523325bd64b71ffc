#include "Commands.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/PathResolver.h"
#include "store/PhraseFile.h"
#include "store/SafeFile.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quelta::tool {

using namespace quelta::store;

namespace {

const char* const checkUsage = R"(Usage: quelta-base check [DIR]

Checks the Base of a Quelta working folder DIR (default: the working directory): that the
eight phrase files are present and readable, and that every line of Words.Dat after the header
line is a record: a key, "^", then answers each closed by ";". Prints one line per problem
and the counts of records, answers and list lines. Line numbers count from 1, the header
line being line 1, as in "quelta-base cat FILE | cat -n". A temporary file that an
interrupted save left in Base is a problem too. The Base is read under its lock, shared with
other readers. Exits with 0 only when all is well.
)";

constexpr std::string_view knowledgeBase = "Words.Dat";
constexpr std::array<std::string_view, 7> lists = {
    "W1.Dat", "W2.Dat", "Povtor.Dat", "X.Dat", "Pause.Dat", "BigString.Dat", "Log.Quelta"};

std::string plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// Counts and problems of the knowledge base, line 0 (the header) excluded.
struct KnowledgeBaseReport {
    std::size_t records = 0;
    std::size_t answers = 0;
    std::size_t keysWithoutAnswers = 0;
    std::size_t problems = 0;
};

KnowledgeBaseReport checkRecords(const std::vector<std::string>& lines, std::ostream& out) {
    KnowledgeBaseReport report;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where =
            std::string(knowledgeBase) + " line " + std::to_string(i + 1) + ": ";
        // The first character always belongs to the key, even when it is a "^".
        const std::size_t caret = line.size() < 2 ? std::string::npos : line.find('^', 1);
        if (caret == std::string::npos) {
            out << where << "no \"^\" after the first character: \"" << cp1251ToUtf8(line)
                << "\"\n";
            ++report.problems;
            continue;
        }
        ++report.records;
        const std::string_view answers = std::string_view(line).substr(caret + 1);
        if (answers.empty()) {
            ++report.keysWithoutAnswers;
            continue;
        }
        std::size_t closed = 0;
        for (char c : answers)
            closed += c == ';' ? 1 : 0;
        report.answers += closed;
        const std::size_t lastSeparator = answers.rfind(';');
        if (lastSeparator + 1 != answers.size()) {
            const std::string_view open =
                answers.substr(lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1);
            out << where << "the last answer is not closed by \";\": \"" << cp1251ToUtf8(open)
                << "\"\n";
            ++report.problems;
        }
    }
    return report;
}

} // namespace

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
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
    const auto base = resolvePathIgnoringCase("Base", dir);
    if (!base || !std::filesystem::is_directory(*base, error)) {
        out << "No folder Base in " << dir.string() << "\n1 problem found.\n";
        return 1;
    }
    out << "Checking " << base->string() << '\n';

    std::size_t problems = 0;
    std::optional<BaseLock> lock;
    try {
        lock.emplace(dir, LockMode::Shared);
    } catch (const FileError& e) {
        out << e.terminalText() << '\n' << "1 problem found.\n";
        return 1;
    }
    // Under the lock no save is running, so each of these was left by an interrupted one.
    for (const auto& leftover : findSaveLeftovers(*base)) {
        out << leftover.filename().string() << ": left by an interrupted save\n";
        ++problems;
    }
    try {
        const KnowledgeBaseReport report =
            checkRecords(loadPhraseFile(phraseFilePath(knowledgeBase), dir), out);
        problems += report.problems;
        out << knowledgeBase << ": " << plural(report.records, "record") << ", "
            << plural(report.answers, "answer") << ", " << plural(report.keysWithoutAnswers, "key")
            << " still without answers\n";
    } catch (const FileError& e) {
        out << knowledgeBase << ": " << e.terminalText() << '\n';
        ++problems;
    } catch (const std::bad_alloc&) {
        out << knowledgeBase << ": " << FileError::failedToLoad().what() << '\n';
        ++problems;
    }
    for (std::string_view name : lists) {
        try {
            const std::size_t count = loadPhraseFile(phraseFilePath(name), dir).size();
            out << name << ": " << plural(count, "line") << '\n';
        } catch (const FileError& e) {
            out << name << ": " << e.terminalText() << '\n';
            ++problems;
        }
    }

    if (problems == 0)
        out << "All is well.\n";
    else
        out << plural(problems, "problem") << " found.\n";
    out.flush();
    if (!out) {
        err << "quelta-base check: cannot write the output\n";
        return 1;
    }
    return problems == 0 ? 0 : 1;
}

} // namespace quelta::tool
