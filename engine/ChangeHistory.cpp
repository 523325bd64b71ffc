// SPDX-License-Identifier: MIT
#include "ChangeHistory.h"

namespace quelta::engine {

void ChangeHistory::record(LearnedChange change) {
    if (!change.files.empty())
        changes_.push_back(std::move(change));
}

UndoOutcome ChangeHistory::undoLast(const std::filesystem::path& workDir,
                                    std::chrono::milliseconds lockWait) {
    LearnedChange& change = changes_.back();
    // A failure before any save leaves the change as it was, to be tried again.
    UndoOutcome outcome = undoFileChanges(workDir, change.files, lockWait);
    if (outcome.changedSince || change.files.empty())
        changes_.pop_back();
    return outcome;
}

} // namespace quelta::engine
