// SPDX-License-Identifier: MIT
// A process killed in the middle of saving a large phrase file leaves the file whole: either
// as it was before the save or as the save meant to write it, whichever way the temporary file
// is made and however many processes save at once.
#include "StoreTestSupport.h"
#include "store/BaseLock.h"
#include "store/PhraseFile.h"
#include "store/SaveLeftovers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace quelta::store {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines bigList(char letter) {
    Lines lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back(std::to_string(i) + "^" + std::string(120, letter) + ";");
    return lines;
}

// Starts a process that saves `first` and `second` in turn until it is killed; returns once it
// has begun.
pid_t startSaving(const fs::path& dir, const Lines& first, const Lines& second) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        (void)!::write(ready[1], "x", 1);
        ::close(ready[1]);
        for (;;) {
            savePhraseFile("Base/Words.Dat", first, dir);
            savePhraseFile("Base/Words.Dat", second, dir);
        }
    }
    ::close(ready[1]);
    char byte;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    return child;
}

// The way the temporary file is made, and how many processes save at once.
struct KillCase {
    bool namedTemporary;
    int writers;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << (c.namedTemporary ? "named" : "unnamed") << " temporary, " << c.writers << " writer(s)";
}

std::string caseName(const testing::TestParamInfo<KillCase>& info) {
    return std::string(info.param.namedTemporary ? "namedTemporary" : "unnamedTemporary") + "_" +
           std::to_string(info.param.writers) + (info.param.writers == 1 ? "Writer" : "Writers");
}

class KillDuringSaveTest : public testing::TestWithParam<KillCase> {
protected:
    KillDuringSaveTest() {
        if (GetParam().namedTemporary)
            ::setenv("QUELTA_STORE_NAMED_TEMPORARY", "1", 1);
    }
    ~KillDuringSaveTest() override { ::unsetenv("QUELTA_STORE_NAMED_TEMPORARY"); }
};

TEST_P(KillDuringSaveTest, killedSave_leavesTheOldOrTheNewFileWhole) {
    const test::TempFolder dir;
    fs::create_directory(dir / "Base");
    const Lines oldLines = bigList('o');
    // Each writer saves a content of its own in turn with the old one.
    const std::vector<Lines> newLines{bigList('n'), bigList('m')};
    // The kills are spread over about three saves, so that some land in the save of the new
    // lines and some in the save of the old ones after it.
    const auto start = std::chrono::steady_clock::now();
    savePhraseFile("Base/Words.Dat", oldLines, dir.path());
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::mt19937 random(20261215);
    std::uniform_int_distribution<int64_t> delayMicroseconds(0, 3 * saveTime.count());
    int oldSeen = 0, newSeen = 0;
    for (int round = 0; round < 25; ++round) {
        std::vector<pid_t> children;
        for (int w = 0; w < GetParam().writers; ++w)
            children.push_back(startSaving(dir.path(), newLines[w], oldLines));
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        for (const pid_t child : children) {
            ASSERT_GT(child, 0);
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status));
        }

        const Lines loaded = loadPhraseFile("Base/Words.Dat", dir.path());
        if (loaded == oldLines)
            ++oldSeen;
        else if (loaded == newLines[0] || loaded == newLines[1])
            ++newSeen;
        else
            FAIL() << "round " << round << ": the file holds " << loaded.size() << " lines";
    }
    RecordProperty("oldSeen", oldSeen);
    RecordProperty("newSeen", newSeen);
    RecordProperty("leftovers", static_cast<int>(findSaveLeftovers(dir / "Base").size()));

    // A killed save may at most leave its temporary file, which the next start removes: it
    // takes the Base's lock alone, so none of them can belong to a live save.
    const BaseLock nextStart(dir.path(), LockMode::Exclusive);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "Base"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".quelta.lock", "Words.Dat"}));
}

INSTANTIATE_TEST_SUITE_P(BothWaysOneOrTwoWriters, KillDuringSaveTest,
                         testing::Values(KillCase{false, 1}, KillCase{false, 2}, KillCase{true, 1},
                                         KillCase{true, 2}),
                         caseName);

} // namespace
} // namespace quelta::store
