// SPDX-License-Identifier: MIT
// The Base's lock: readers share it, a writer holds it alone, a program waits for it a bounded
// time, and the writer that takes it clears what killed saves left behind.
#include "store/BaseLock.h"

#include "StoreTestSupport.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/SaveLeftovers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quelta::store {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class BaseLockTest : public test::BaseFolderTest {
protected:
    // The message of the error that taking the lock in `mode` gives, or "no error".
    std::string lockError(LockMode mode, std::chrono::milliseconds wait = 50ms) {
        // The lock lives only inside the lambda, so it is released before the message comes back
        // and never outlasts the call.
        return errorOf([&] { const BaseLock lock(dir.path(), mode, wait); });
    }
};

TEST_F(BaseLockTest, readers_shareTheBase) {
    const BaseLock first(dir.path(), LockMode::Shared);
    EXPECT_TRUE(first.held());
    // A second shared lock is taken while the first is still held; both readers hold the Base at
    // once.
    EXPECT_EQ(lockError(LockMode::Shared), "no error");
}

TEST_F(BaseLockTest, writer_holdsTheBaseAlone) {
    {
        const BaseLock writer(dir.path(), LockMode::Exclusive);
        // Each attempt waits the default 50ms and then gives up with the busy message rather than
        // blocking.
        EXPECT_EQ(lockError(LockMode::Shared), baseBusyMessage());
        EXPECT_EQ(lockError(LockMode::Exclusive), baseBusyMessage());
    }
    // The writer was released when its block closed, so the reader gets the Base; a held reader
    // still keeps a writer out.
    const BaseLock reader(dir.path(), LockMode::Shared);
    EXPECT_EQ(lockError(LockMode::Exclusive), baseBusyMessage());
}

TEST_F(BaseLockTest, busyBase_saysSoInRussian_onTheTerminalToo) {
    const BaseLock writer(dir.path(), LockMode::Exclusive);
    try {
        const BaseLock second(dir.path(), LockMode::Exclusive, 10ms);
        FAIL() << "the lock was taken twice";
    } catch (const FileError& error) {
        EXPECT_EQ(error.terminalText(),
                  "База занята другой программой (Base/.quelta.lock). Попробуйте ещё раз.");
        // what() carries the same message as terminalText(), converted to Windows-1251.
        EXPECT_EQ(error.what(), utf8ToCp1251(error.terminalText()));
    }
}

TEST_F(BaseLockTest, waitingWriter_getsTheBaseWhenTheHolderLetsGo) {
    auto holder = std::make_unique<BaseLock>(dir.path(), LockMode::Exclusive);
    // The lambda holds `holder` by reference, so the thread must be joined before the pointer
    // leaves scope.
    std::thread release([&holder] {
        std::this_thread::sleep_for(100ms);
        holder.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    // The wait of 5000ms is far longer than the 100ms the holder keeps the lock, so success here
    // means the waiter picked the lock up once it was released.
    EXPECT_EQ(lockError(LockMode::Exclusive, 5000ms), "no error");
    // Taking the lock at once would finish well under 90ms, so this shows the waiter really waited
    // for the release.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
    release.join();
}

TEST_F(BaseLockTest, heldLock_keepsAnotherProcessOut) {
    const BaseLock writer(dir.path(), LockMode::Exclusive);
    const pid_t child = ::fork();
    // The child reports through its exit status; _exit skips the test framework's exit handlers
    // and static destructors in the forked copy.
    if (child == 0)
        ::_exit(lockError(LockMode::Shared) == baseBusyMessage() ? 0 : 1);
    int status = -1;
    ::waitpid(child, &status, 0);
    // Exit status 0 means the child, a separate process, saw the Base as busy while the parent
    // held it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(BaseLockTest, lockFile_isFoundInBaseOfAnyCase_andTakesTheFoldersWritePermissions) {
    fs::rename(dir / "Base", dir / "bAsE");
    // The lock file's mode is the folder's mode without the execute bits: 0775 with 0111 taken
    // away gives 0664.
    fs::permissions(dir / "bAsE", fs::perms(0775));
    const BaseLock lock(dir.path(), LockMode::Shared);
    // The lock file is made inside the renamed folder, showing the Base folder is found whatever
    // the case of its name.
    EXPECT_EQ(fs::status(dir / "bAsE/.quelta.lock").permissions(), fs::perms(0664));
}

TEST_F(BaseLockTest, missingBase_isNotLocked_itsLoadsFail) {
    fs::remove(dir / "Base");
    // With no Base folder the constructor does not throw and does not create the folder; the lock
    // simply reports not held.
    const BaseLock lock(dir.path(), LockMode::Exclusive);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(fs::exists(dir / "Base"));
}

TEST_F(BaseLockTest, readOnlyBase_isReadAndWrittenWithoutALock) {
    if (::geteuid() == 0) {
        // Root writes into any folder; a read-only Base is seen through another user.
        fs::permissions(dir.path(), fs::perms(0755));
        const pid_t child = ::fork();
        if (child == 0) {
            const uid_t nobody = 65534;
            // The child, still root, makes Base read-only before dropping privileges, after which
            // it cannot change it back.
            fs::permissions(dir / "Base", fs::perms(0555));
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(2);
            try {
                const BaseLock reader(dir.path(), LockMode::Shared);
                const BaseLock writer(dir.path(), LockMode::Exclusive);
                ::_exit(!reader.held() && !writer.held() ? 0 : 1);
            } catch (...) {
                ::_exit(3);
            }
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        // Write permission is given back before the result is checked so the folder can be cleaned
        // up afterwards.
        fs::permissions(dir / "Base", fs::perms(0755));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        fs::permissions(dir / "Base", fs::perms(0555));
        const BaseLock reader(dir.path(), LockMode::Shared);
        EXPECT_FALSE(reader.held());
        fs::permissions(dir / "Base", fs::perms(0755));
    }
    // Neither branch left a lock file behind in the read-only folder.
    EXPECT_FALSE(fs::exists(dir / "Base/.quelta.lock"));
}

TEST_F(BaseLockTest, takenByAWriter_removesTheLeftoversOfKilledSaves_andNothingElse) {
    test::writeFile(dir / "Base/Words.Dat", "kept\n");
    // Two files are save leftovers: the plain ".Words.Dat.saving" form and the form with a random
    // part before ".saving"; ".hidden" lacks the suffix and ".folder.saving" is a directory.
    test::writeFile(dir / "Base/.Words.Dat.saving", "left by an older version");
    test::writeFile(dir / "Base/.W1.Dat.a1b2c3d4e5.saving", "half a save");
    test::writeFile(dir / "Base/.hidden", "kept too");
    fs::create_directory(dir / "Base/.folder.saving"); // not a file a save makes
    {
        const BaseLock reader(dir.path(), LockMode::Shared);
        // A shared lock removes nothing: both leftovers are still found while a reader holds the
        // Base.
        EXPECT_EQ(findSaveLeftovers(dir / "Base").size(), 2u);
    }
    const BaseLock writer(dir.path(), LockMode::Exclusive);
    // Taking the lock exclusively removed exactly the two leftover files and added the lock file;
    // the directory and the hidden file stay.
    EXPECT_EQ(namesIn(dir / "Base"),
              (std::vector<std::string>{".folder.saving", ".hidden", ".quelta.lock", "Words.Dat"}));
}

TEST(WorkDirOfPhraseFile, isTheFolderAboveAFolderNamedBase) {
    // A relative path whose first folder is Base gives an empty work folder, not nullopt.
    EXPECT_EQ(workDirOfPhraseFile("Base/Words.Dat"), fs::path(""));
    EXPECT_EQ(workDirOfPhraseFile("/home/u/bASE/W1.Dat"), fs::path("/home/u"));
    EXPECT_EQ(workDirOfPhraseFile("Words.Dat"), std::nullopt);
    // The folder name must be Base as a whole, in any case; a name that only starts with it gives
    // no work folder.
    EXPECT_EQ(workDirOfPhraseFile("/tmp/Basement/W1.Dat"), std::nullopt);
}

} // namespace
} // namespace quelta::store
