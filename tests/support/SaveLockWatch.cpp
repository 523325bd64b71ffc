// SPDX-License-Identifier: MIT
#include "SaveLockWatch.h"

#include "store/BaseLock.h"

#include <fcntl.h>
#include <unistd.h>

namespace quelta::test {

namespace {
SaveLockWatch* current = nullptr; // the hook is a plain function: it finds its watch here
}

SaveLockWatch::SaveLockWatch(std::filesystem::path workDir)
    : lockFile_(workDir / "Base" / store::lockFileName), real_(store::saveSystemCalls()) {
    current = this;
    store::saveSystemCalls().rename = watchingRename;
}

SaveLockWatch::~SaveLockWatch() {
    store::saveSystemCalls() = real_;
    current = nullptr;
}

int SaveLockWatch::watchingRename(const char* from, const char* to) {
    ++current->saves_;
    if (!current->baseHeldAlone())
        ++current->unguarded_;
    return current->real_.rename(from, to);
}

// Locks of an open file description conflict with those of any other description, in this
// process too: a read lock that would not be granted here means that another one holds the
// Base's byte for writing.
bool SaveLockWatch::baseHeldAlone() const {
    const int fd = ::open(lockFile_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0; // the byte that stands for the Base
    probe.l_len = 1;
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    return asked && probe.l_type == F_WRLCK;
}

} // namespace quelta::test
