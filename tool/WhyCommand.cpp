// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "TerminalText.h"
#include "engine/ReplyExplanation.h"
#include "engine/StageRules.h"
#include "store/BaseFiles.h"
#include "store/Cp1251.h"
#include "store/FileError.h"

#include <ostream>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

// This help text is passed with the command name to parseTextAndFolder.
const char* const whyUsage = R"(Usage: quelta-base why PHRASE [DIR]

Shows how the Quelta window would answer PHRASE (UTF-8) right now as the first phrase of a
conversation, from the Base in DIR (default: the working directory), changing no file. The
first line names the stage and its source: the insult word found, the long-phrase rule,
"Words.Dat line N: KEY" for a record of the knowledge base (N counted from 1, the header line
being line 1), or the fallback list W1.Dat or W2.Dat. The lines after it, indented, are the
replies it may show. A long phrase may be answered by the long-phrase rule or go on; both
are shown. PHRASE is refused if Windows-1251 lacks one of its characters or it holds a
control character, as the window's input line refuses them.

Exit status:
  0   the explanation was printed
  1   a phrase file could not be read, the Base stayed in use by another program for too
      long, or the output could not be written
  2   the arguments were misused, PHRASE was refused, or DIR is no folder
)";

std::string headline(const ReplySource& source) {
    switch (source.stage) {
    case ReplyStage::InsultFilter:
        return source.file + ": the insult word " + inQuotes(source.found) + " is found";
    case ReplyStage::LongPhrase:
        // The numbers come from the same constants the engine uses, so the printed rule cannot
        // drift from the applied one.
        return source.file + ": the long-phrase rule, " + std::to_string(longPhraseChances) +
               " chances in " + std::to_string(replyChoiceSides) + " for a phrase of " +
               std::to_string(longPhraseLength) + " characters or more";
    case ReplyStage::KnowledgeBase:
        return source.file + " line " + std::to_string(source.lineNumber) + ": " +
               shownLine(source.found);
    case ReplyStage::Fallback:
    case ReplyStage::Repeat:
    case ReplyStage::IdleRemark: // never explained here: a first phrase repeats nothing
        break;
    }
    return source.file + ": the fallback list, as no key of Words.Dat is found and the phrase " +
           (source.file == store::questionListFile ? "ends" : "does not end") + " in \"?\"";
}

// Explains the reply from the Base in `dir`, reading it only.
int explainFromBase(const std::filesystem::path& dir, const std::string& phrase,
                    std::ostream& out) {
    // explainReply only reads the Base. It returns the possible sources in order, and its failures
    // reach runWhy only as exceptions.
    const ReplyExplanation explanation = explainReply(dir, phrase);
    for (std::size_t i = 0; i < explanation.sources.size(); ++i) {
        const ReplySource& source = explanation.sources[i];
        // Every source after the first is introduced with the remaining chances, replyChoiceSides
        // minus longPhraseChances. This matches the usage text, where a long phrase either gets
        // the long-phrase rule or goes on to the next stage.
        if (i > 0)
            out << "Otherwise, " << replyChoiceSides - longPhraseChances << " chances in "
                << replyChoiceSides << ", ";
        out << headline(source) << '\n';
        // Each reply is converted from Windows-1251 and escaped like the headline, then indented
        // by two spaces under it.
        for (const std::string& reply : source.replies)
            out << "  " << shownLine(reply) << '\n';
    }
    return 0;
}

} // namespace

int runWhy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TextAndFolder parsed;
    // A returned status means parseTextAndFolder has already dealt with help or misuse, and the
    // command ends with that status; an empty result means parsed holds the phrase and the folder.
    if (const auto status = parseTextAndFolder({"why", whyUsage}, args, parsed, out, err))
        return *status;
    int status = 0;
    try {
        status = explainFromBase(parsed.dir, parsed.text, out);
    } catch (const FileError& e) {
        reportFileError("why", e, err);
        status = 1;
    }
    // Every path past parsing ends here, with 0 or 1, and out is handed over together with the
    // status.
    return finishOutput("why", status, out, err);
}

} // namespace quelta::tool
