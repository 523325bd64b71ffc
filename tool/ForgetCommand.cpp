// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "engine/Forget.h"
#include "store/Cp1251.h"
#include "store/FileError.h"

#include <algorithm>
#include <ostream>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

const char* const forgetUsage = R"(Usage: quelta-base forget [--dry-run] PHRASE [DIR]

Removes from the Base in DIR (default: the working directory) everything Quelta learned from
PHRASE (UTF-8): the record of Words.Dat whose key is the phrase upper-cased as Quelta files it,
every answer equal to the phrase as the conversation shows it, in any record, and its lines in
W1.Dat and W2.Dat. Header lines are never removed. Prints each removal with its file and line
(counted from 1, the header line being line 1) and saves each changed file crash-safely,
once it has made sure that every one of them can be written. Should a save fail all the same,
the removals already saved are printed, file by file, before the error, and running the command
again removes the rest. With --dry-run it prints what would go and changes nothing. PHRASE is
refused if Windows-1251 lacks one of its characters or it holds a control character, as the
window's input line refuses them.

Exit status:
  0   something was removed (with --dry-run: would be)
  1   nothing matched, a phrase file could not be read or written, the Base stayed in use by
      another program for too long, or the output could not be written
  2   the arguments were misused, PHRASE was refused, or DIR is no folder
)";

// Builds "FILE line N: removed ..." or "... would remove ..."; ListLine breaks out of the switch
// and gets the generic "the line" wording, as does any kind the switch does not name.
std::string describe(const ForgottenItem& item, bool dryRun) {
    std::string text = item.file + " line " + std::to_string(item.lineNumber) + ": " +
                       (dryRun ? "would remove " : "removed ");
    switch (item.kind) {
    case ForgottenItem::Kind::Record:
        return text + "the record of the key " + inQuotes(item.text);
    case ForgottenItem::Kind::Answer:
        return text + "the answer " + inQuotes(item.text) + " of the key " + inQuotes(item.key);
    case ForgottenItem::Kind::ListLine:
        break;
    }
    return text + "the line " + inQuotes(item.text);
}

// Prints the removals of the files saved: all of them, when nothing failed.
int reportForgotten(const ForgetOutcome& outcome, std::ostream& out, std::ostream& err) {
    // Only items whose file appears among the saved files are printed, so after a partial failure
    // the removals of unsaved files are left out.
    const std::vector<FileUndo>& saved = outcome.saved.files;
    for (const ForgottenItem& item : outcome.plan.items) {
        // Each item is matched against the saved files by name with a linear scan, once per item.
        const bool inSavedFile = std::any_of(saved.begin(), saved.end(), [&](const FileUndo& file) {
            return file.name == item.file;
        });
        if (inSavedFile)
            out << describe(item, false) << '\n';
    }
    if (!outcome.saved.failure)
        return 0;
    // `out` is flushed before anything goes to `err`, so when both reach one terminal the saved
    // removals appear above the error.
    out.flush();
    reportFileError("forget", *outcome.saved.failure, err);
    err << "quelta-base forget: only the removals above were saved; run the command again to "
           "forget the rest\n";
    return 1;
}

// Used for both the dry run and the real run when the plan is empty; the status 1 is the "nothing
// matched" of the usage.
int nothingLearned(const ForgetPlan& plan, std::ostream& err) {
    err << "quelta-base forget: nothing was learned from " << inQuotes(plan.UserPhrase) << " (key "
        << inQuotes(plan.UserKey) << ")\n";
    return 1;
}

// Forgets the phrase in the Base in `dir`: finds, reports and (unless a dry run) saves.
int forgetInBase(const TextAndFolder& parsed, std::ostream& out, std::ostream& err) {
    // A dry run only plans: nothing is locked for writing and nothing is saved.
    if (parsed.dryRun) {
        const ForgetPlan plan = planForget(parsed.dir, parsed.text);
        if (plan.items.empty())
            return nothingLearned(plan, err);
        for (const ForgottenItem& item : plan.items)
            out << describe(item, true) << '\n';
        return 0;
    }
    // forget plans and saves in one call; an empty plan is still reported as nothing learned, with
    // no removals printed.
    const ForgetOutcome outcome = forget(parsed.dir, parsed.text);
    if (outcome.plan.items.empty())
        return nothingLearned(outcome.plan, err);
    return reportForgotten(outcome, out, err);
}

} // namespace

int runForget(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TextAndFolder parsed;
    // The third field allows "--dry-run" as the first argument.
    if (const auto status =
            parseTextAndFolder({"forget", forgetUsage, true}, args, parsed, out, err))
        return *status;
    int status = 0;
    try {
        status = forgetInBase(parsed, out, err);
    } catch (const FileError& e) {
        reportFileError("forget", e, err);
        status = 1;
    }
    return finishOutput("forget", status, out, err);
}

} // namespace quelta::tool
