// SPDX-License-Identifier: MIT
#pragma once

#include "LineEdits.h"
#include "store/FileError.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quelta::engine {

// One phrase file as a change of learned data is to save it. All text is Windows-1251.
struct FileChange {
    std::string name;               // "Words.Dat"
    std::vector<std::string> lines; // the whole file as it is to be saved
    std::vector<LineHunk> hunks;    // what changed in it
};

// What a change did to one file it saved, enough to undo it.
struct FileUndo {
    std::string name;
    std::vector<UndoHunk> hunks;
    bool operator==(const FileUndo&) const = default;
};

// What a change saved: one entry per file, in the order saved. When a save failed after others
// had been saved, `failure` holds its error and the files after it are unchanged; running the
// change again completes it.
struct SavedChange {
    std::vector<FileUndo> files;
    std::optional<store::FileError> failure;
};

// The file change of `name` from its lines `before` as `editor` rewrote them.
FileChange fileChangeOf(std::string name, LineEditor& editor);

// Saves each change, the Base under `workDir` held alone by the caller: first makes sure every
// file can be saved (see store::checkPhraseFileSave), then saves them in order. Throws
// FileError when nothing was saved; a failure after a save is returned in `failure`.
SavedChange saveFileChanges(const std::filesystem::path& workDir,
                            const std::vector<FileChange>& changes);

// Where an undo found a change's lines changed since, and so changed nothing.
struct ChangedSince {
    std::string file;
    int lineNumber = 0; // from 1, the header line being line 1, in the file after the change
};

struct UndoOutcome {
    std::optional<ChangedSince> changedSince;
    SavedChange saved;
};

// Undoes a change under the Base's lock held alone (waited for up to `lockWait`): finds each of
// its stretches in its file as the file is now and puts back what the change took away, at the
// same place. When another program has changed those lines since, nothing is changed and
// `changedSince` says where. Files that are saved are taken out of `change`, so that after a
// failure a second undo completes the rest. Throws FileError when nothing was saved.
UndoOutcome undoFileChanges(const std::filesystem::path& workDir, std::vector<FileUndo>& change,
                            std::chrono::milliseconds lockWait);

} // namespace quelta::engine
