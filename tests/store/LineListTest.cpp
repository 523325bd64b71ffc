// SPDX-License-Identifier: MIT
#include "store/LineList.h"

#include "StoreTestSupport.h"
#include "store/FileError.h"

#include <gtest/gtest.h>

namespace quelta::store {
namespace {

using Lines = std::vector<std::string>;

TEST(LineListTest, append_splitsAtLineBreaks) {
    // Each case lists the lines append adds after the two already held, so appending never
    // replaces existing lines.
    struct Case {
        const char* name;
        std::string text;
        Lines added;
    };
    // CR LF counts as one break and lone CR or LF as one each, so LF then CR is two; a text ending
    // in a break adds a last empty line.
    const Case cases[] = {
        {"plain text", "x", {"x"}},
        {"empty text adds one empty line", "", {""}},
        {"CR LF pairs, ending in one", "x\r\ny\r\n", {"x", "y", ""}},
        {"only CR LF", "\r\n", {"", ""}},
        {"lone LF", "x\ny", {"x", "y"}},
        {"lone CR", "x\ry", {"x", "y"}},
        {"LF CR is two breaks", "x\n\ry", {"x", "", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineList list{"a", "b"};
        list.append(c.text);
        Lines expected{"a", "b"};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(list.lines(), expected);
    }
}

TEST(LineListTest, readLine_outsideTheList_givesEmptyText) {
    const LineList list{"a", "b"};
    // line() takes a signed index; anything below zero or at or past count() gives an empty text
    // instead of failing.
    EXPECT_EQ(list.line(0), "a");
    EXPECT_EQ(list.line(1), "b");
    EXPECT_EQ(list.line(2), "");
    EXPECT_EQ(list.line(-1), "");
    EXPECT_EQ(LineList().line(0), "");
    // Same address means line() returns a reference into the list's storage, not a copy.
    EXPECT_EQ(&list.line(1), &list.lines()[1]); // no copy
}

TEST(LineListTest, remove_dropsOnlyIndexesInsideTheList) {
    struct Case {
        int index;
        Lines left;
    };
    // Out-of-range indexes, above the end or negative, leave all three lines in place.
    const Case cases[] = {
        {1, {"a", "c"}},      {0, {"b", "c"}},       {2, {"a", "b"}},
        {3, {"a", "b", "c"}}, {-1, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        LineList list{"a", "b", "c"};
        list.remove(c.index);
        EXPECT_EQ(list.lines(), c.left);
    }
}

TEST(LineListTest, wholeText_endsEveryLineWithCrLf) {
    // Every line, the last and empty ones too, gets its own CR LF; appending "a\r\nb\r\n" would
    // give a third, empty line, so text() and append() are not exact inverses.
    EXPECT_EQ(LineList({"a", "b"}).text(), "a\r\nb\r\n");
    EXPECT_EQ(LineList({"a", ""}).text(), "a\r\n\r\n");
    EXPECT_EQ(LineList().text(), "");
}

TEST(LineListTest, clear_removesAllLines) {
    LineList list{"a", "b"};
    list.clear();
    EXPECT_EQ(list.count(), 0);
    // After clear() the count is zero and the whole text is empty, as for a list that never held
    // lines.
    EXPECT_EQ(list.text(), "");
}

TEST(LineListTest, failedLoad_keepsTheLines) {
    const test::TempFolder dir;
    LineList list{"kept"};
    // The temporary folder has no Base folder, so the load cannot open the file and throws,
    // leaving the held lines untouched.
    EXPECT_THROW(list.load("Base/Pause.Dat", dir.path()), FileError);
    EXPECT_EQ(list.lines(), Lines{"kept"});
}

TEST(LineListTest, saveThenLoad_givesTheSameLines) {
    const test::TempFolder dir;
    std::filesystem::create_directory(dir / "Base");
    // A line in the knowledge base's key^answer; shape, plus an empty last line that the save and
    // load must keep.
    const LineList saved{"\xCF\xD0\xC8\xC2\xC5\xD2^\xC7\xC4\xD0\xC0\xC2\xD1\xD2\xC2\xD3\xC9;",
                         ""}; // ПРИВЕТ^ЗДРАВСТВУЙ;
    saved.save("Base/Words.Dat", dir.path());
    LineList loaded{"old"};
    loaded.load("Base/Words.Dat", dir.path());
    // The "old" line is replaced rather than kept, so a successful load gives only the file's
    // lines.
    EXPECT_EQ(loaded, saved);
}

} // namespace
} // namespace quelta::store
