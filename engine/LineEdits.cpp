// SPDX-License-Identifier: MIT
#include "LineEdits.h"

#include <algorithm>
#include <cstddef>

namespace quelta::engine {

using Lines = std::vector<std::string>;

// Successive drop, replace and insert calls add to one hunk until keep closes it, and the hunk's
// `at` is the old line index at the moment it opened.
LineHunk& LineEditor::openHunk() {
    if (!open_) {
        hunks_.push_back(LineHunk{next_, {}, {}});
        open_ = true;
    }
    return hunks_.back();
}

void LineEditor::keep() {
    open_ = false;
    // Like drop and replace, this requires an old line to be left, since before_ is indexed
    // without a check.
    after_.push_back(before_[next_++]);
}

void LineEditor::drop() {
    openHunk().removed.push_back(before_[next_++]);
}

void LineEditor::replace(std::string text) {
    LineHunk& hunk = openHunk();
    hunk.removed.push_back(before_[next_++]);
    hunk.inserted.push_back(text);
    after_.push_back(std::move(text));
}

void LineEditor::insert(std::string text) {
    openHunk().inserted.push_back(text);
    after_.push_back(std::move(text));
}

void LineEditor::keepRest() {
    while (!atEnd())
        keep();
}

Lines LineEditor::takeLines() {
    return std::move(after_);
}

std::vector<LineHunk> LineEditor::takeHunks() {
    // Closing the hunk makes any later edit start a new hunk instead of adding to a moved-from
    // one.
    open_ = false;
    return std::move(hunks_);
}

std::vector<UndoHunk> undoHunksOf(const std::vector<LineHunk>& hunks, const Lines& after) {
    std::vector<UndoHunk> undo;
    std::ptrdiff_t shift = 0; // how far the change moved the lines after the hunks so far
    for (const LineHunk& hunk : hunks) {
        UndoHunk u;
        // hunk.at counts lines of the old file; adding the shift from earlier hunks gives the
        // place in `after`. For example, a hunk at 2 that removes 1 line and inserts 3 gives a
        // shift of +2, so a later hunk at 10 lands at 12.
        u.at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hunk.at) + shift);
        u.present = hunk.inserted;
        u.restored = hunk.removed;
        // A neighbour that is absent stands for the file's start or end, which besideItsNeighbours
        // checks for in its place.
        if (u.at > 0)
            u.lineAbove = after[u.at - 1];
        if (const std::size_t below = u.at + u.present.size(); below < after.size())
            u.lineBelow = after[below];
        shift += static_cast<std::ptrdiff_t>(hunk.inserted.size()) -
                 static_cast<std::ptrdiff_t>(hunk.removed.size());
        undo.push_back(std::move(u));
    }
    return undo;
}

namespace {

bool presentAt(const Lines& lines, const UndoHunk& hunk, std::size_t at) {
    return at + hunk.present.size() <= lines.size() &&
           std::equal(hunk.present.begin(), hunk.present.end(),
                      lines.begin() + static_cast<std::ptrdiff_t>(at));
}

// Whether the hunk's present lines at `at` have one of their old neighbours beside them.
bool besideItsNeighbours(const Lines& lines, const UndoHunk& hunk, std::size_t at) {
    const std::size_t end = at + hunk.present.size();
    // With no recorded neighbour, this side matches only when the lines are still at the file's
    // start (or, below, at its end).
    const bool above = hunk.lineAbove ? at > 0 && lines[at - 1] == *hunk.lineAbove : at == 0;
    const bool below =
        hunk.lineBelow ? end < lines.size() && lines[end] == *hunk.lineBelow : end == lines.size();
    return above || below;
}

// The place of `hunk` in `lines` at `from` or later, the nearest to `expected` first.
std::optional<std::size_t> findHunk(const Lines& lines, const UndoHunk& hunk, std::size_t expected,
                                    std::size_t from) {
    if (from + hunk.present.size() > lines.size())
        return std::nullopt;
    const std::size_t last = lines.size() - hunk.present.size();
    // Rings outward from the clamped place: d = 0 tries it once, then the place below is tried
    // before the one above, so a tie goes to the later line. With expected 5, from 3 and last 6,
    // the places are tried in the order 5, 6, 4, 3.
    expected = std::clamp(expected, from, last);
    const auto fits = [&](std::size_t at) {
        return presentAt(lines, hunk, at) && besideItsNeighbours(lines, hunk, at);
    };
    for (std::size_t d = 0;; ++d) {
        const bool below = expected + d <= last;
        const bool above = expected >= from + d;
        if (!below && !above)
            break;
        if (below && fits(expected + d))
            return expected + d;
        if (d > 0 && above && fits(expected - d))
            return expected - d;
    }
    // Both neighbours gone: the present lines themselves, when they are found once only.
    std::optional<std::size_t> found;
    // A hunk that only removed lines has nothing of its own to look for, so without neighbours it
    // is not found.
    if (hunk.present.empty())
        return found;
    for (std::size_t at = from; at <= last; ++at) {
        if (!presentAt(lines, hunk, at))
            continue;
        // A second match makes the place ambiguous, so nothing is returned.
        if (found)
            return std::nullopt;
        found = at;
    }
    return found;
}

} // namespace

std::optional<Lines> undoneLines(const Lines& current, const std::vector<UndoHunk>& hunks,
                                 const UndoHunk** missing) {
    Lines result;
    result.reserve(current.size());
    // Lines of `current` before `copied` are already in the result; each hunk is searched for from
    // there, so hunks are undone in order and never overlap.
    std::size_t copied = 0;
    std::ptrdiff_t drift = 0; // how far the lines moved since the change, by the last hunk found
    for (const UndoHunk& hunk : hunks) {
        // The drift found for the previous hunk predicts where this one moved; a negative guess is
        // clamped to 0.
        const auto expected = static_cast<std::ptrdiff_t>(hunk.at) + drift;
        const auto at = findHunk(
            current, hunk, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, expected)), copied);
        if (!at) {
            if (missing)
                *missing = &hunk;
            return std::nullopt;
        }
        // Untouched lines up to the hunk are copied, then the restored lines stand in for the
        // present ones, which are skipped.
        result.insert(result.end(), current.begin() + static_cast<std::ptrdiff_t>(copied),
                      current.begin() + static_cast<std::ptrdiff_t>(*at));
        result.insert(result.end(), hunk.restored.begin(), hunk.restored.end());
        copied = *at + hunk.present.size();
        drift = static_cast<std::ptrdiff_t>(*at) - static_cast<std::ptrdiff_t>(hunk.at);
    }
    // Lines after the last hunk are kept as they are.
    result.insert(result.end(), current.begin() + static_cast<std::ptrdiff_t>(copied),
                  current.end());
    return result;
}

} // namespace quelta::engine
