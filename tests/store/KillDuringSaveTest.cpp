// A process killed in the middle of saving a large phrase file leaves the file whole: either
// as it was before the save or as the save meant to write it.
#include "StoreTestSupport.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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

TEST(KillDuringSaveTest, killedSave_leavesTheOldOrTheNewFileWhole) {
    const test::TempFolder dir;
    fs::create_directory(dir / "Base");
    const Lines oldLines = bigList('o');
    const Lines newLines = bigList('n');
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
        const pid_t child = startSaving(dir.path(), newLines, oldLines);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Lines loaded = loadPhraseFile("Base/Words.Dat", dir.path());
        if (loaded == oldLines)
            ++oldSeen;
        else if (loaded == newLines)
            ++newSeen;
        else
            FAIL() << "round " << round << ": the file holds " << loaded.size() << " lines";
    }
    RecordProperty("oldSeen", oldSeen);
    RecordProperty("newSeen", newSeen);

    // A killed save may at most leave its temporary name, which the next save removes.
    savePhraseFile("Base/Words.Dat", oldLines, dir.path());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "Base"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Words.Dat"});
}

} // namespace
} // namespace quelta::store
