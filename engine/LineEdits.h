// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quelta::engine {

// One stretch of a phrase file that a change replaced: at line `at` (from 0) of the file as it
// was, the lines `removed` gave way to the lines `inserted`.
struct LineHunk {
    std::size_t at = 0;
    std::vector<std::string> removed;
    std::vector<std::string> inserted;
    bool operator==(const LineHunk&) const = default;
};

// Rewrites the lines of a file from the first to the last, each old line kept, dropped or
// replaced and new lines inserted between them, recording each stretch that changed as a hunk.
class LineEditor {
public:
    explicit LineEditor(const std::vector<std::string>& before) : before_(before) {}

    // The index of the next old line, and whether old lines are left.
    std::size_t next() const { return next_; }
    bool atEnd() const { return next_ >= before_.size(); }

    void keep();
    void drop();
    void replace(std::string text);
    // A new line before the next old line (at the end once every old line is passed).
    void insert(std::string text);
    // Keeps every old line that is left.
    void keepRest();

    // The new lines and the hunks, once every old line is passed.
    std::vector<std::string> takeLines();
    std::vector<LineHunk> takeHunks();

private:
    LineHunk& openHunk();

    const std::vector<std::string>& before_;
    std::size_t next_ = 0;
    std::vector<std::string> after_;
    std::vector<LineHunk> hunks_;
    bool open_ = false;
};

// What undoing one hunk needs: where the change put its lines, what they were before, and the
// lines around them then, to find the place again after other changes of the file.
struct UndoHunk {
    std::size_t at = 0;                   // the line (from 0) in the file after the change
    std::vector<std::string> present;     // the lines the change put there
    std::vector<std::string> restored;    // the lines it took away
    std::optional<std::string> lineAbove; // nothing: the change was at the file's start
    std::optional<std::string> lineBelow; // nothing: the change was at the file's end
    bool operator==(const UndoHunk&) const = default;
};

// The undo hunks of `hunks`, a change that made `after` of a file.
std::vector<UndoHunk> undoHunksOf(const std::vector<LineHunk>& hunks,
                                  const std::vector<std::string>& after);

// The lines of `current` with each hunk undone at the place it is found: its present lines with
// the line above or the line below as they were beside them, the nearest such place to where
// the change left them; or, when neither neighbour is left, the present lines found once only.
// Nothing is returned when a hunk is not found (its lines were changed since), and `missing`
// then names it.
std::optional<std::vector<std::string>> undoneLines(const std::vector<std::string>& current,
                                                    const std::vector<UndoHunk>& hunks,
                                                    const UndoHunk** missing = nullptr);

} // namespace quelta::engine
