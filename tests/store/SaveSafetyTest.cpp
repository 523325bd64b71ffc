// SPDX-License-Identifier: MIT
// What a save keeps of the file it replaces, how it puts the new content on disk, and which
// files a load refuses to read.
#include "StoreTestSupport.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"
#include "store/SaveLeftovers.h"
#include "store/file/SystemCalls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELTA_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUELTA_UNDER_ASAN 1
#endif

namespace quelta::store {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The two ways a save makes its temporary file: unnamed until it is complete (where the
// system has O_TMPFILE), or under a unique name from the start.
enum class TemporaryKind { Unnamed, Named };

std::string kindName(const testing::TestParamInfo<TemporaryKind>& info) {
    return info.param == TemporaryKind::Unnamed ? "unnamedTemporary" : "namedTemporary";
}

class SaveSafety : public test::BaseFolderTest, public testing::WithParamInterface<TemporaryKind> {
protected:
    SaveSafety() {
        if (GetParam() == TemporaryKind::Named)
            ::setenv("QUELTA_STORE_NAMED_TEMPORARY", "1", 1);
    }
    ~SaveSafety() override { ::unsetenv("QUELTA_STORE_NAMED_TEMPORARY"); }
};

// All twelve bits: the set-user-ID, set-group-ID and sticky bits too.
TEST_P(SaveSafety, permissions_surviveASaveUnderTheUsualUmask) {
    const mode_t previous = ::umask(022);
    for (const fs::perms mode :
         {fs::perms(0664), fs::perms(0666), fs::perms(0640), fs::perms(0600), fs::perms(0644),
          fs::perms(0660), fs::perms(02664), fs::perms(01644), fs::perms(02775), fs::perms(04755),
          fs::perms(06775), fs::perms(07777)}) {
        test::writeFile(dir / "Base/Words.Dat", "old\n");
        fs::permissions(dir / "Base/Words.Dat", mode);
        save("Base/Words.Dat", {"new"});
        EXPECT_EQ(fs::status(dir / "Base/Words.Dat").permissions(), mode)
            << std::oct << static_cast<int>(mode);
    }
    ::umask(previous);
}

TEST_P(SaveSafety, extendedAttribute_survivesASave) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    const std::string file = (dir / "Base/Words.Dat").string();
    if (::setxattr(file.c_str(), "user.quelta.origin", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the file system keeps no user attributes";
    save("Base/Words.Dat", {"new"});
    char value[16] = {};
    EXPECT_EQ(::getxattr(file.c_str(), "user.quelta.origin", value, sizeof value), 4);
    EXPECT_EQ(std::string(value), "kept");
    EXPECT_EQ(load("Base/Words.Dat"), Lines{"new"});
}

// An access control list, in the form the kernel stores it: the owner, one more user (id
// 65534) who may read and write, the owning group, the mask and the others.
std::string accessControlList() {
    std::string acl;
    const auto add = [&acl](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        acl.append(reinterpret_cast<const char*>(&id), 4);
    };
    const std::uint32_t version = 2, undefinedId = 0xFFFFFFFF;
    acl.append(reinterpret_cast<const char*>(&version), 4);
    add(0x01, 6, undefinedId); // the owner: read and write
    add(0x02, 6, 65534);       // one more user: read and write
    add(0x04, 4, undefinedId); // the owning group: read
    add(0x10, 6, undefinedId); // the mask: read and write
    add(0x20, 4, undefinedId); // the others: read
    return acl;
}

TEST_P(SaveSafety, accessControlList_survivesASave) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    const std::string file = (dir / "Base/Words.Dat").string();
    const std::string acl = accessControlList();
    if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the file system keeps no access control lists";
    const auto modeBefore = fs::status(file).permissions();
    save("Base/Words.Dat", {"new"});
    std::string after(acl.size() + 64, '\0');
    const ssize_t size =
        ::getxattr(file.c_str(), "system.posix_acl_access", after.data(), after.size());
    ASSERT_GT(size, 0);
    after.resize(static_cast<size_t>(size));
    EXPECT_EQ(after, acl);
    EXPECT_EQ(fs::status(file).permissions(), modeBefore);
}

TEST_P(SaveSafety, nameNearTheLongestAFileMayHave_stillSaves) {
    for (const std::size_t length : {200, 240, 250, 255}) {
        const std::string name = std::string(length - 4, 'n') + ".Dat";
        save("Base/" + name, {"first"});
        save("Base/" + name, {"second"});
        EXPECT_EQ(load("Base/" + name), Lines{"second"}) << length;
    }
    EXPECT_EQ(findSaveLeftovers(dir / "Base"), std::vector<fs::path>{});
}

TEST_P(SaveSafety, anotherSavesTemporaryFile_isNeverTouched) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    const fs::path others = dir / "Base/.Words.Dat.zzzzzzzzzz.saving";
    test::writeFile(others, "another save, still writing");
    for (int i = 0; i < 20; ++i)
        save("Base/Words.Dat", {"new " + std::to_string(i)});
    EXPECT_EQ(test::readFile(others), "another save, still writing");
    EXPECT_EQ(namesIn(dir / "Base"),
              (std::vector<std::string>{".Words.Dat.zzzzzzzzzz.saving", "Words.Dat"}));
}

// The system calls a save makes, in order: "file flushed", "renamed", "folder flushed".
std::vector<std::string> callLog;

int loggingFsync(int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    callLog.push_back(S_ISDIR(info.st_mode) ? "folder flushed" : "file flushed");
    return ::fsync(fd);
}
int loggingRename(const char* from, const char* to) {
    callLog.push_back("renamed");
    return ::rename(from, to);
}

TEST_P(SaveSafety, save_flushesTheFile_thenRenames_thenFlushesTheFolder) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    const SaveSystemCalls real = saveSystemCalls();
    saveSystemCalls() = {loggingFsync, loggingRename};
    callLog.clear();
    save("Base/Words.Dat", {"new"});
    saveSystemCalls() = real;
    EXPECT_EQ(callLog, (std::vector<std::string>{"file flushed", "renamed", "folder flushed"}));
}

int failingFsync(int) {
    errno = EIO;
    return -1;
}

TEST_P(SaveSafety, failedFlush_failsTheSave_namingTheCause_andKeepsTheOldFile) {
    test::writeFile(dir / "Base/Words.Dat", "old\n");
    const SaveSystemCalls real = saveSystemCalls();
    saveSystemCalls().fsync = failingFsync;
    std::string message = "no error", cause;
    try {
        save("Base/Words.Dat", {"new"});
    } catch (const FileError& error) {
        message = error.what();
        cause = error.cause();
    }
    saveSystemCalls() = real;
    EXPECT_EQ(message, "Failed to Save Stream");
    EXPECT_EQ(cause, "Input/output error");
    EXPECT_EQ(test::readFile(dir / "Base/Words.Dat"), "old\n");
    EXPECT_EQ(namesIn(dir / "Base"), std::vector<std::string>{"Words.Dat"});
}

std::vector<std::string> renamedFrom;

int recordingRename(const char* from, const char* to) {
    renamedFrom.push_back(fs::path(from).filename().string());
    return ::rename(from, to);
}

// The name a save gives its temporary file is one that the cleanup and check know as a leftover,
// however long the target's name is, so that what a killed save leaves is found.
TEST_P(SaveSafety, temporaryFilesName_isKnownAsALeftover) {
    const SaveSystemCalls real = saveSystemCalls();
    saveSystemCalls().rename = recordingRename;
    renamedFrom.clear();
    for (const std::size_t length : {9, 240, 255})
        save("Base/" + std::string(length - 4, 'n') + ".Dat", {"x"});
    saveSystemCalls() = real;
    ASSERT_EQ(renamedFrom.size(), 3u);
    for (const std::string& name : renamedFrom)
        EXPECT_TRUE(isSaveLeftoverName(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(BothWays, SaveSafety,
                         testing::Values(TemporaryKind::Unnamed, TemporaryKind::Named), kindName);

// Files that are not regular files fail at once with "Cannot open file", however they are made.
class NotARegularFile : public test::BaseFolderTest {};

TEST_F(NotARegularFile, fifoFolderDeviceOrSocket_failsAtOnceWithCannotOpen) {
    ASSERT_EQ(::mkfifo((dir / "Base/Fifo.Dat").c_str(), 0644), 0);
    fs::create_directory(dir / "Base/Folder.Dat");
    fs::create_symlink("/dev/zero", dir / "Base/Device.Dat");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "Base/Socket.Dat").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // A load that waited for a writer of the FIFO would never return; a child shows it.
    for (const std::string name : {"Fifo.Dat", "Folder.Dat", "Device.Dat", "Socket.Dat"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(5);
            try {
                const std::string message = errorOf([&] { load("Base/" + name); });
                ::_exit(message == "Cannot open file Base/" + name ? 0 : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    }
    ::close(sock);
}

TEST_F(NotARegularFile, symbolicLinkToARegularFile_isRead) {
    test::writeFile(dir / "Real.Dat", "line\n");
    fs::create_symlink(dir / "Real.Dat", dir / "Base/Words.Dat");
    EXPECT_EQ(load("Base/Words.Dat"), Lines{"line"});
}

// A file too large for the memory the process may use fails with the load's message.
TEST_F(NotARegularFile, fileTooLargeForMemory_failsWithFailedToLoad) {
#ifdef QUELTA_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    {
        const int fd = ::open((dir / "Base/Sparse.Dat").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{64} << 30), 0); // 64 GiB, taking no space
        ::close(fd);
    }
    test::writeFile(dir / "Base/Empty.Dat", std::string(std::size_t{12} << 20, '\n'));

    for (const std::string name : {"Sparse.Dat", "Empty.Dat"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit limit{std::size_t{256} << 20, std::size_t{256} << 20};
            ::setrlimit(RLIMIT_AS, &limit);
            try {
                load("Base/" + name);
                ::_exit(1);
            } catch (const FileError& error) {
                ::_exit(std::string(error.what()) == "Failed to Load Stream" &&
                                error.cause() == "Cannot allocate memory"
                            ? 0
                            : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    }
#endif
}

} // namespace
} // namespace quelta::store
