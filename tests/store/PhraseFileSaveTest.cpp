#include "FileError.h"
#include "PhraseFile.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelta {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class PhraseFileSaveTest : public test::BaseFolderTest {
protected:
    std::string saveError(const std::string& path, const Lines& lines) {
        return errorOf([&] { save(path, lines); });
    }
};

TEST_F(PhraseFileSaveTest, savedLines_loadBackExactly) {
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
    for (const char* content : {"a\nb\n", "a\r\nb\r\n", "a\r\nb"}) {
        test::writeFile(dir / "Base/W2.Dat", content);
        save("Base/W2.Dat", load("Base/W2.Dat"));
        EXPECT_TRUE(test::readFile(dir / "Base/W2.Dat").starts_with("{\\rtf1")) << content;
        EXPECT_EQ(load("Base/W2.Dat"), (Lines{"a", "b"})) << content;
    }
}

TEST_F(PhraseFileSaveTest, existingFile_keepsItsNameAndPermissions) {
    fs::rename(dir / "Base", dir / "base");
    test::writeFile(dir / "base/words.dat", "old\n");
    fs::permissions(dir / "base/words.dat", fs::perms(0640));
    save("Base/Words.Dat", {"new"});
    EXPECT_EQ(namesIn(dir / "base"), std::vector<std::string>{"words.dat"});
    EXPECT_EQ(fs::status(dir / "base/words.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(load("Base/Words.Dat"), Lines{"new"});
}

TEST_F(PhraseFileSaveTest, missingFile_isCreatedInTheExistingFolder) {
    save("BASE/New.Dat", {"x"});
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"New.Dat"});
    EXPECT_EQ(load("Base/new.dat"), Lines{"x"});
}

TEST_F(PhraseFileSaveTest, symbolicLink_isSavedThroughAndStaysALink) {
    test::writeFile(dir / "Base/Real.Dat", "old\n");
    fs::create_symlink("Real.Dat", dir / "Base/Words.Dat");
    save("Base/Words.Dat", {"new"});
    EXPECT_TRUE(fs::is_symlink(dir / "Base/Words.Dat"));
    EXPECT_EQ(load("Base/Real.Dat"), Lines{"new"});
}

TEST_F(PhraseFileSaveTest, unwritableTarget_failsWithCannotCreateAndChangesNothing) {
    test::writeFile(dir / "Base/X.Dat", "old\n");
    fs::permissions(dir / "Base/X.Dat", fs::perms(0444));
    fs::create_directory(dir / "Base/Folder.Dat");
    test::writeFile(dir / "NotAFolder", "");

    EXPECT_EQ(saveError("Base/X.Dat", {"new"}), "Cannot create file Base/X.Dat");
    EXPECT_EQ(saveError("Base/Folder.Dat", {"new"}), "Cannot create file Base/Folder.Dat");
    EXPECT_EQ(saveError("Missing/X.Dat", {"new"}), "Cannot create file Missing/X.Dat");
    EXPECT_EQ(saveError("NotAFolder/X.Dat", {"new"}), "Cannot create file NotAFolder/X.Dat");

    EXPECT_EQ(test::readFile(dir / "Base/X.Dat"), "old\n");
    EXPECT_EQ(fs::status(dir / "Base/X.Dat").permissions(), fs::perms(0444));
    EXPECT_EQ(namesIn(dir / "Base"), (std::vector<std::string>{"Folder.Dat", "X.Dat"}));
}

TEST_F(PhraseFileSaveTest, unwritableFolder_failsWithCannotCreate) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    test::writeFile(dir / "Base/X.Dat", "old\n");
    fs::permissions(dir / "Base", fs::perms(0555));
    EXPECT_EQ(saveError("Base/X.Dat", {"new"}), "Cannot create file Base/X.Dat");
    fs::permissions(dir / "Base", fs::perms(0755));
    EXPECT_EQ(test::readFile(dir / "Base/X.Dat"), "old\n");
}

TEST_F(PhraseFileSaveTest, leftoverOfAKilledSave_isCleanedUp) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    test::writeFile(dir / "Base/.Words.Dat.saving", "half a save");
    save("Base/Words.Dat", {"new"});
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"Words.Dat"});
}

// A save that hits the end of the space (here a file size limit) keeps the old file whole.
TEST_F(PhraseFileSaveTest, failingWrite_failsWithFailedToSaveAndKeepsTheOldFile) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    const Lines big(10000, std::string(100, 'x'));

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message = saveError("Base/Words.Dat", big);
        (void)!::write(pipeFds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);

    EXPECT_EQ(message, "Failed to Save Stream");
    EXPECT_EQ(test::readFile(dir / "Base/Words.Dat"), "old\n");
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"Words.Dat"});
}

} // namespace
} // namespace quelta
