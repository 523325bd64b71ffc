// SPDX-License-Identifier: MIT
#include "FileChanges.h"

#include "store/BaseLock.h"
#include "store/PhraseFile.h"

#include <algorithm>

namespace quelta::engine {

FileChange fileChangeOf(std::string name, LineEditor& editor) {
    // Without keepRest the lines after the last edit would be missing from the saved file.
    editor.keepRest();
    return FileChange{std::move(name), editor.takeLines(), editor.takeHunks()};
}

SavedChange saveFileChanges(const std::filesystem::path& workDir,
                            const std::vector<FileChange>& changes) {
    // Every file is checked before any is written, so a file that cannot be saved is found while
    // nothing has changed yet.
    for (const FileChange& change : changes)
        store::checkPhraseFileSave(store::phraseFilePath(change.name), change.lines, workDir);
    SavedChange saved;
    for (const FileChange& change : changes) {
        try {
            store::savePhraseFile(store::phraseFilePath(change.name), change.lines, workDir);
        } catch (const store::FileError& error) {
            // A failure on the first save rethrows, since nothing was changed; a later one is
            // returned and the remaining files are left unsaved.
            if (saved.files.empty())
                throw;
            saved.failure = error;
            return saved;
        }
        // The undo hunks are built from the lines just saved, so they describe the file as it now
        // is.
        saved.files.push_back({change.name, undoHunksOf(change.hunks, change.lines)});
    }
    return saved;
}

UndoOutcome undoFileChanges(const std::filesystem::path& workDir, std::vector<FileUndo>& change,
                            std::chrono::milliseconds lockWait) {
    const store::BaseLock lock(workDir, store::LockMode::Exclusive, lockWait);
    UndoOutcome outcome;
    std::vector<FileChange> undone;
    for (const FileUndo& file : change) {
        const std::vector<std::string> current =
            store::loadPhraseFile(store::phraseFilePath(file.name), workDir);
        const UndoHunk* missing = nullptr;
        // On a mismatch undoneLines leaves `missing` pointing at the hunk that no longer matches;
        // its `at` is from 0, hence the +1, and returning here saves no file at all.
        auto lines = undoneLines(current, file.hunks, &missing);
        if (!lines) {
            outcome.changedSince = ChangedSince{file.name, static_cast<int>(missing->at) + 1};
            return outcome;
        }
        // The undo of an undo is not kept: the hunks are needed only to save.
        undone.push_back(FileChange{file.name, std::move(*lines), {}});
    }
    outcome.saved = saveFileChanges(workDir, undone);
    for (const FileUndo& saved : outcome.saved.files)
        std::erase_if(change, [&](const FileUndo& file) { return file.name == saved.name; });
    return outcome;
}

} // namespace quelta::engine
