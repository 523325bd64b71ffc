// SPDX-License-Identifier: MIT
#pragma once

#include "FileChanges.h"
#include "ReplyOrigin.h"
#include "store/BaseLock.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace quelta::engine {

struct DroppedReply {
    enum class Result {
        Dropped,  // one answer of a record, or one line of a list, is gone
        LastLine, // the reply is the list's only line, which its stage needs: nothing changed
        NotFound, // the source no longer holds the reply: nothing changed
    };
    Result result = Result::NotFound;
    std::string file;   // the file it was taken from
    int lineNumber = 0; // the line of the record or the list it was taken from, from 1
    std::string key;    // the record's key, for an answer of Words.Dat
    SavedChange saved;
};

// "Не отвечай так": stops `reply`, shown from `origin`, from being given from there again,
// under the Base's lock held alone (waited for up to `lockWait`). For a reply of Words.Dat one
// answer equal to it goes from the record keyed origin.found (the record and the answer the
// reply was drawn from when they still hold it, else the first such record and answer); for a
// reply of a list one line equal to it goes from that list (the line drawn when it still holds
// it, else the first), but never the list's last line, since its stage draws from it. Throws
// FileError when the file cannot be loaded or saved.
DroppedReply dropReply(const std::filesystem::path& workDir, const ReplyOrigin& origin,
                       std::string_view reply,
                       std::chrono::milliseconds lockWait = store::defaultLockWait);

} // namespace quelta::engine
