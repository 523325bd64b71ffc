// SPDX-License-Identifier: MIT
#pragma once

#include "FileChanges.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quelta::engine {

// A change of learned data made in this run, and what undoing it needs.
struct LearnedChange {
    enum class Kind { Forget, Teach, DropReply };
    Kind kind = Kind::Forget;
    std::string subject; // Forget and Teach: the phrase; DropReply: the reply. Windows-1251.
    std::vector<FileUndo> files;
};

// The changes made in this run, the latest last, each to be undone once.
class ChangeHistory {
public:
    // Keeps a change that saved something; one that saved nothing is passed over.
    void record(LearnedChange change);
    bool empty() const { return changes_.empty(); }
    const LearnedChange& last() const { return changes_.back(); }

    // Undoes the latest change (see undoFileChanges) and forgets it, also when it cannot be
    // undone because other lines were changed since. After a failed save only the files still
    // to be undone are kept, so that the next undo completes it. Requires a change.
    UndoOutcome undoLast(const std::filesystem::path& workDir, std::chrono::milliseconds lockWait);

private:
    std::vector<LearnedChange> changes_;
};

} // namespace quelta::engine
