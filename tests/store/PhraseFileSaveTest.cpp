// SPDX-License-Identifier: MIT
#include "StoreTestSupport.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelta::store {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Tests of writing phrase files; some need another user or a resource limit, which must not touch
// the test process itself.
class PhraseFileSaveTest : public test::BaseFolderTest {
protected:
    // Runs `operation` in a child process, first calling `prepare` there; gives what it returns.
    static std::string runInChild(const std::function<void()>& prepare,
                                  const std::function<std::string()>& operation) {
        // The pipe carries the child's result string back to the parent.
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return "no pipe";
        // In the child, prepare may drop privileges or set limits; these stay in the child, so the
        // test process keeps its user and limits for later tests, and _exit ends the child without
        // running the parent's exit handlers.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            prepare();
            const std::string result = operation();
            (void)!::write(pipeFds[1], result.data(), result.size());
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // The parent has closed its own write end, so read returns 0 once the child has closed its
        // end by exiting; a read error also ends the loop.
        std::string result;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            result.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        // The exit status is not examined: a child that exits in prepare writes nothing, so the
        // caller gets an empty string and its expectation fails.
        int status = 0;
        ::waitpid(child, &status, 0);
        return result;
    }

    static std::string runAsUnprivilegedUser(const std::function<std::string()>& operation) {
        // A process that is not root already lacks the rights being tested, so the operation runs
        // right here.
        if (::geteuid() != 0)
            return operation();
        return runInChild(
            [] {
                // 65534 serves as the "nobody" user and group; the group is changed first, because
                // once the user has changed the process can no longer change its group.
                const uid_t nobody = 65534;
                if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                    ::_exit(1);
            },
            operation);
    }

    // Like loadError, gives the text errorOf reports for a save.
    std::string saveError(const std::string& path, const Lines& lines) {
        return errorOf([&] { save(path, lines); });
    }
};

TEST_F(PhraseFileSaveTest, savedLines_loadBackExactly) {
    // The samples cover every byte but CR and LF, a list ending in an empty line, a single empty
    // line, no lines and two empty lines, which must all load back as distinct lists.
    const std::string allBytes = test::everyByteButLineBreaks();
    const Lines samples[] = {
        {allBytes, allBytes}, test::oneLinePerByte(), {"a", "b", ""}, {""}, {}, {"", ""},
    };
    for (const auto& lines : samples) {
        save("Base/Words.Dat", lines);
        EXPECT_EQ(load("Base/Words.Dat"), lines);
    }
}

TEST_F(PhraseFileSaveTest, plainTextFile_becomesRtfWithTheSameLines) {
    // Plain text with LF, with CR LF and with no final break; saving what was loaded writes RTF,
    // which loads back as the same two lines.
    for (const char* content : {"a\nb\n", "a\r\nb\r\n", "a\r\nb"}) {
        test::writeFile(dir / "Base/W2.Dat", content);
        save("Base/W2.Dat", load("Base/W2.Dat"));
        EXPECT_TRUE(test::readFile(dir / "Base/W2.Dat").starts_with("{\\rtf1")) << content;
        EXPECT_EQ(load("Base/W2.Dat"), (Lines{"a", "b"})) << content;
    }
}

TEST_F(PhraseFileSaveTest, existingFile_keepsItsNameAndPermissions) {
    // Folder and file are in lower case with mode 0640; the mixed-case save must write the
    // existing file, not add a second name or change its mode.
    fs::rename(dir / "Base", dir / "base");
    test::writeFile(dir / "base/words.dat", "old\n");
    fs::permissions(dir / "base/words.dat", fs::perms(0640));
    save("Base/Words.Dat", {"new"});
    EXPECT_EQ(namesIn(dir / "base"), std::vector<std::string>{"words.dat"});
    EXPECT_EQ(fs::status(dir / "base/words.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(load("Base/Words.Dat"), Lines{"new"});
}

TEST_F(PhraseFileSaveTest, missingFile_isCreatedInTheExistingFolder) {
    // "BASE" finds the existing "Base" folder, while the new file takes the spelling "New.Dat" as
    // given.
    save("BASE/New.Dat", {"x"});
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"New.Dat"});
    EXPECT_EQ(load("Base/new.dat"), Lines{"x"});
}

TEST_F(PhraseFileSaveTest, symbolicLink_isSavedThroughAndStaysALink) {
    test::writeFile(dir / "Base/Real.Dat", "old\n");
    // The link's target is relative, so it names Real.Dat inside Base.
    fs::create_symlink("Real.Dat", dir / "Base/Words.Dat");
    save("Base/Words.Dat", {"new"});
    // The link is still a link, and its target holds the new lines.
    EXPECT_TRUE(fs::is_symlink(dir / "Base/Words.Dat"));
    EXPECT_EQ(load("Base/Real.Dat"), Lines{"new"});
}

TEST_F(PhraseFileSaveTest, unwritableTarget_failsWithCannotCreateAndChangesNothing) {
    test::writeFile(dir / "Base/X.Dat", "old\n");
    fs::permissions(dir / "Base/X.Dat", fs::perms(0444));
    fs::create_directory(dir / "Base/Folder.Dat");
    test::writeFile(dir / "NotAFolder", "");

    // A read-only file, a folder with the name, a missing folder and a path through a regular file
    // each fail with the create message.
    EXPECT_EQ(saveError("Base/X.Dat", {"new"}), "Cannot create file Base/X.Dat");
    EXPECT_EQ(saveError("Base/Folder.Dat", {"new"}), "Cannot create file Base/Folder.Dat");
    EXPECT_EQ(saveError("Missing/X.Dat", {"new"}), "Cannot create file Missing/X.Dat");
    EXPECT_EQ(saveError("NotAFolder/X.Dat", {"new"}), "Cannot create file NotAFolder/X.Dat");

    // After all four failures the old file keeps its bytes and mode, and Base holds no leftover
    // file.
    EXPECT_EQ(test::readFile(dir / "Base/X.Dat"), "old\n");
    EXPECT_EQ(fs::status(dir / "Base/X.Dat").permissions(), fs::perms(0444));
    EXPECT_EQ(namesIn(dir / "Base"), (std::vector<std::string>{"Folder.Dat", "X.Dat"}));
}

// Root writes into any folder, so as root the save runs in a child process as "nobody".
TEST_F(PhraseFileSaveTest, unwritableFolder_failsWithCannotCreate) {
    test::writeFile(dir / "Base/X.Dat", "old\n");
    // dir must be passable for the unprivileged user to reach Base; Base at 0555 forbids new
    // entries while X.Dat at 0666 is itself writable, so only the folder can make the save fail.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(dir / "Base", fs::perms(0555));
    fs::permissions(dir / "Base/X.Dat", fs::perms(0666));
    const std::string message =
        runAsUnprivilegedUser([&] { return saveError("Base/X.Dat", {"new"}); });
    fs::permissions(dir / "Base", fs::perms(0755));
    EXPECT_EQ(message, "Cannot create file Base/X.Dat");
    EXPECT_EQ(test::readFile(dir / "Base/X.Dat"), "old\n");
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"X.Dat"});
}

// The rename would replace a file that its user may not write; the save must not.
TEST_F(PhraseFileSaveTest, fileOfAnotherUser_failsWithCannotCreate) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own a file that another user then saves";
    test::writeFile(dir / "Base/X.Dat", "old\n");
    // Base is open to everyone, so a rename into it would be allowed; X.Dat stays root's at 0644,
    // which the "nobody" user may not write.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(dir / "Base", fs::perms(0777));
    fs::permissions(dir / "Base/X.Dat", fs::perms(0644));
    const std::string message =
        runAsUnprivilegedUser([&] { return saveError("Base/X.Dat", {"new"}); });
    EXPECT_EQ(message, "Cannot create file Base/X.Dat");
    EXPECT_EQ(test::readFile(dir / "Base/X.Dat"), "old\n");
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"X.Dat"});
}

// A write by a user without the right to keep them clears the set-user-ID and set-group-ID bits
// of the file written; a save sets the permissions after writing, so that they stay.
TEST_F(PhraseFileSaveTest, setIdBits_surviveASaveByAnOrdinaryUser) {
    // The folders are opened up so that the child user creates X.Dat itself and owns it.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(dir / "Base", fs::perms(0777));
    const fs::path file = dir / "Base/X.Dat";
    const std::string modes = runAsUnprivilegedUser([&] {
        std::string result;
        // Set-user-ID and set-group-ID together, each of them alone, and the sticky bit with no
        // set-ID bit.
        for (const mode_t mode : {06775, 04755, 02775, 01664}) {
            test::writeFile(file, "old\n");
            ::chmod(file.c_str(), mode);
            const std::string error = saveError("Base/X.Dat", {"new"});
            struct stat info {};
            ::stat(file.c_str(), &info);
            std::ostringstream line;
            // The low twelve mode bits in octal, so 06775 shows as "6775", followed by errorOf's
            // text, which is "no error" when the save succeeds.
            line << std::oct << (info.st_mode & 07777) << " " << error << "; ";
            result += line.str();
        }
        return result;
    });
    EXPECT_EQ(modes, "6775 no error; 4755 no error; 2775 no error; 1664 no error; ");
}

TEST_F(PhraseFileSaveTest, leftoverOfAKilledSave_isCleanedUp) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    // A file named as a save's temporary copy, left as if a save had been stopped midway.
    test::writeFile(dir / "Base/.Words.Dat.saving", "half a save");
    save("Base/Words.Dat", {"new"});
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"Words.Dat"});
}

// A save that hits the end of the space (here a file size limit) keeps the old file whole.
TEST_F(PhraseFileSaveTest, failingWrite_failsWithFailedToSaveAndKeepsTheOldFile) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    // 10000 lines of 100 bytes, about a megabyte, far over the 4096-byte file size limit set in
    // the child.
    const Lines big(10000, std::string(100, 'x'));

    const std::string message = runInChild(
        [] {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
            // the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        },
        [&] { return saveError("Base/Words.Dat", big); });

    // The message comes back from the child through the pipe.
    EXPECT_EQ(message, "Failed to Save Stream");
    EXPECT_EQ(test::readFile(dir / "Base/Words.Dat"), "old\n");
    // Neither a half-written target nor a temporary file is left, and the old content stays.
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"Words.Dat"});
}

} // namespace
} // namespace quelta::store
