// SPDX-License-Identifier: MIT
#pragma once

#include "ReplyOrigin.h"
#include "store/BaseLock.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// Where a reply would come from, as the reply pipeline decides it: the insult filter, the
// long-phrase rule (4 chances in 6), a record of the knowledge base, or the fallback list.
struct ReplySource {
    ReplyStage stage = ReplyStage::Fallback;
    std::string file;   // the phrase file the reply is drawn from, e.g. "Words.Dat"
    int lineNumber = 0; // KnowledgeBase: the record's line, the header line being line 1
    std::string found;  // InsultFilter: the word found; KnowledgeBase: the record's key
    // Every reply this source may give, each once, in the order of the file.
    std::vector<std::string> replies;
};

// How the window would answer a phrase as the first phrase of a conversation (so never as a
// repeat): one source, or for a long phrase the long-phrase rule followed by the source that
// answers in the other 2 chances in 6. All text is Windows-1251.
struct ReplyExplanation {
    std::string UserPhrase; // the display form that the view would show
    std::vector<ReplySource> sources;
};

// Explains the reply to `typed` (the text of the input line) from the Base under `workDir`,
// loading each phrase file the pipeline would load and changing none, under the Base's lock
// shared with other readers (waited for up to `lockWait`). Throws FileError as the pipeline
// would.
ReplyExplanation explainReply(const std::filesystem::path& workDir, std::string_view typed,
                              std::chrono::milliseconds lockWait = store::defaultLockWait);

} // namespace quelta::engine
