// SPDX-License-Identifier: MIT
#include "engine/LineEdits.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using Lines = std::vector<std::string>;

// A change made by the editor: line "c" dropped, "d" replaced by "D", "x" inserted before "f".
struct EditedFile {
    EditedFile() {
        LineEditor editor(before);
        editor.keep();       // h
        editor.keep();       // a
        editor.keep();       // b
        editor.drop();       // c
        editor.replace("D"); // d
        editor.keep();       // e
        editor.insert("x");  // before f
        editor.keepRest();   // f g
        after = editor.takeLines();
        hunks = editor.takeHunks();
    }
    const Lines before = {"h", "a", "b", "c", "d", "e", "f", "g"};
    Lines after;
    std::vector<LineHunk> hunks;
};

TEST(LineEditor, recordsEachStretchThatChanged_atItsPlaceInTheOldFile) {
    const EditedFile file;
    EXPECT_EQ(file.after, (Lines{"h", "a", "b", "D", "e", "x", "f", "g"}));
    EXPECT_EQ(file.hunks, (std::vector<LineHunk>{{3, {"c", "d"}, {"D"}}, {6, {}, {"x"}}}));
}

TEST(LineEditor, insertionAtTheEnd_isAHunkAfterTheLastLine) {
    const Lines before = {"h", "a"};
    LineEditor editor(before);
    editor.keepRest();
    editor.insert("z");
    EXPECT_EQ(editor.takeLines(), (Lines{"h", "a", "z"}));
    EXPECT_EQ(editor.takeHunks(), (std::vector<LineHunk>{{2, {}, {"z"}}}));
}

TEST(UndoHunks, placeThemInTheNewFile_withTheLinesAroundThem) {
    const EditedFile file;
    const std::vector<UndoHunk> undo = undoHunksOf(file.hunks, file.after);
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(undo[0], (UndoHunk{3, {"D"}, {"c", "d"}, "b", "e"}));
    EXPECT_EQ(undo[1], (UndoHunk{5, {"x"}, {}, "e", "f"}));
}

// The file as another program may have left it since the change, and the lines an undo gives.
struct UndoCase {
    const char* name;
    Lines current;
    std::optional<Lines> undone;
};

class UndoTable : public testing::TestWithParam<UndoCase> {};

TEST_P(UndoTable, undo_findsEachStretchBesideItsOldNeighbours_orChangesNothing) {
    const EditedFile file;
    const auto undo = undoHunksOf(file.hunks, file.after);
    const UndoHunk* missing = nullptr;
    EXPECT_EQ(undoneLines(GetParam().current, undo, &missing), GetParam().undone);
    EXPECT_EQ(missing != nullptr, !GetParam().undone.has_value());
}

const Lines original = {"h", "a", "b", "c", "d", "e", "f", "g"};

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoTable,
    testing::Values(
        UndoCase{"untouched", {"h", "a", "b", "D", "e", "x", "f", "g"}, original},
        // Learning appends lines and moves records to the end: the places still show.
        UndoCase{"linesAddedAtTheEnd",
                 {"h", "a", "b", "D", "e", "x", "f", "g", "new"},
                 Lines{"h", "a", "b", "c", "d", "e", "f", "g", "new"}},
        UndoCase{"lineAboveMovedAway",
                 {"h", "b", "D", "e", "x", "f", "g", "a2"},
                 Lines{"h", "b", "c", "d", "e", "f", "g", "a2"}},
        // Only one neighbour is needed.
        UndoCase{"neighbourAboveChanged",
                 {"h", "a", "B", "D", "e", "x", "f", "g"},
                 Lines{"h", "a", "B", "c", "d", "e", "f", "g"}},
        UndoCase{"changedLine", {"h", "a", "b", "D2", "e", "x", "f", "g"}, std::nullopt},
        UndoCase{"insertedLineGone", {"h", "a", "b", "D", "e", "f", "g"}, std::nullopt},
        // Both neighbours of a stretch gone: found still when its lines are found once only.
        UndoCase{"bothNeighboursGone",
                 {"h", "a", "b", "D", "E", "x", "F", "g"},
                 Lines{"h", "a", "b", "c", "d", "E", "F", "g"}},
        UndoCase{"bothNeighboursGoneAndTheLinesTwice",
                 {"h", "a", "b", "D", "E", "x", "F", "x", "g"},
                 std::nullopt}),
    [](const testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST(UndoHunks, removedLineAmongEqualLines_goesBackToTheNearestPlace) {
    const Lines before = {"h", "same", "same", "gone", "same", "same"};
    LineEditor editor(before);
    for (int i = 0; i < 3; ++i)
        editor.keep();
    editor.drop();
    const Lines after = (editor.keepRest(), editor.takeLines());
    const auto undo = undoHunksOf(editor.takeHunks(), after);
    EXPECT_EQ(undoneLines(after, undo), before);
}

} // namespace
} // namespace quelta::engine
