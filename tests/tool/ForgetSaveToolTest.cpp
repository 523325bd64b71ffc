// SPDX-License-Identifier: MIT
// "quelta-base forget" changes three files: it makes sure each can be written before it saves
// one, and when a save fails all the same it says what it saved, then the error, and a second
// run completes the rest.
#include "ToolRun.h"
#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using quelta::test::ToolResult;

class ForgetSaveToolTest : public testing::Test {
protected:
    ForgetSaveToolTest() {
        fs::create_directory(home / "Base");
        for (const char* name : {"Povtor.Dat", "X.Dat", "BigString.Dat", "Pause.Dat", "Log.Quelta"})
            write(name, {"Заголовок"});
        write("Words.Dat",
              {"Ключи", "ПРИВЕТ^Как поживаешь.;Здравствуй!;", "КАК ПОЖИВАЕШЬ.^Хорошо.;"});
        write("W1.Dat", {"Почему?", "Как поживаешь."});
        write("W2.Dat", {"Понятно.", "Как поживаешь."});
    }
    void write(const std::string& name, const Lines& utf8Lines) const {
        Lines lines;
        for (const auto& line : utf8Lines)
            lines.push_back(quelta::store::utf8ToCp1251(line));
        quelta::store::savePhraseFile("Base/" + name, lines, home);
    }
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const char* name : {"Words.Dat", "W1.Dat", "W2.Dat"})
            files[name] = quelta::test::readFile(home / "Base" / name);
        return files;
    }
    void makeReadOnly(const char* name) const {
        fs::permissions(home / "Base" / name, fs::perms::owner_read | fs::perms::group_read);
    }
    ToolResult forget() const {
        return quelta::test::runQueltaBase(home, {"forget", "как поживаешь"});
    }

    const quelta::test::TempFolder folder{"quelta-forget-save"};
    const fs::path home = folder.path();
};

TEST_F(ForgetSaveToolTest, readOnlyLists_stopItBeforeAnyFileChanges) {
    makeReadOnly("W1.Dat");
    makeReadOnly("W2.Dat");
    const auto before = snapshot();

    const ToolResult result = forget();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quelta-base forget: Cannot create file Base/W1.Dat\n");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ForgetSaveToolTest, readOnlySecondList_stopsItBeforeAnyFileChanges) {
    makeReadOnly("W2.Dat");
    const auto before = snapshot();
    const ToolResult result = forget();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "quelta-base forget: Cannot create file Base/W2.Dat\n");
    EXPECT_EQ(snapshot(), before);
}

// The largest file a process may write, set for the programs this test starts: a limit the
// check before the saves does not know of, so that a save still fails after the check.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN); // a write past it fails with EFBIG instead
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(ForgetSaveToolTest, saveFailingAfterOthers_printsWhatWasSavedThenTheError_andARerunEnds) {
    // W2.Dat grows past the limit once it is written again; Words.Dat and W1.Dat stay small.
    Lines longList = {"Понятно.", "Как поживаешь."};
    for (int i = 0; i < 400; ++i)
        longList.push_back("Длинная строка списка номер " + std::to_string(i));
    write("W2.Dat", longList);
    ToolResult result;
    {
        const FileSizeLimit limit(16 * 1024);
        result = forget();
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Words.Dat line 2: removed the answer \"Как поживаешь.\" of the key "
                          "\"ПРИВЕТ\"\n"
                          "Words.Dat line 3: removed the record of the key \"КАК ПОЖИВАЕШЬ.\"\n"
                          "W1.Dat line 2: removed the line \"Как поживаешь.\"\n");
    EXPECT_EQ(result.err, "quelta-base forget: Failed to Save Stream\n"
                          "quelta-base forget: File too large\n"
                          "quelta-base forget: only the removals above were saved; run the "
                          "command again to forget the rest\n");
    EXPECT_EQ(quelta::store::loadPhraseFile("Base/W2.Dat", home).size(), longList.size());

    const ToolResult rest = forget();
    EXPECT_EQ(rest.status, 0) << rest.err;
    EXPECT_EQ(rest.out, "W2.Dat line 2: removed the line \"Как поживаешь.\"\n");
    EXPECT_EQ(quelta::store::loadPhraseFile("Base/W2.Dat", home).size(), longList.size() - 1);
}

} // namespace
