// SPDX-License-Identifier: MIT
#pragma once

#include "FileChanges.h"
#include "store/BaseLock.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// One thing learned from a phrase that forgetting it removes.
struct ForgottenItem {
    enum class Kind {
        Record,   // the record whose key is the phrase's key form, with all its answers
        Answer,   // an answer equal to the phrase's display form, in some record
        ListLine, // a line of W1.Dat or W2.Dat equal to the display form
    };
    Kind kind = Kind::Record;
    std::string file;   // "Words.Dat", "W1.Dat" or "W2.Dat"
    int lineNumber = 0; // in the file as it was, the header line being line 1
    std::string text;   // Record: the key; Answer and ListLine: the text removed
    std::string key;    // Answer: the key of the record that loses it
};

// What forgetting a phrase removes, and the files as they are to be saved. All text is
// Windows-1251.
struct ForgetPlan {
    std::string UserPhrase; // the display form of the phrase
    std::string UserKey;    // its key form
    std::vector<ForgottenItem> items;
    std::vector<FileChange> changedFiles;
};

// Finds everything learned from `phrase` (as typed, or as the view shows it) in the Base under
// `workDir`: in Words.Dat the records keyed by its key form and the answers equal to its display
// form, and in W1.Dat and W2.Dat the lines equal to the display form. The header lines are
// never touched. Reads under the Base's lock shared with other readers, waited for up to
// `lockWait`; changes nothing. Throws FileError when a file cannot be loaded.
ForgetPlan planForget(const std::filesystem::path& workDir, std::string_view phrase,
                      std::chrono::milliseconds lockWait = store::defaultLockWait);

struct ForgetOutcome {
    ForgetPlan plan;   // what was found; nothing was saved when it holds no items
    SavedChange saved; // what was saved, file by file, and a save that failed after others
};

// Forgets `phrase`: finds what planForget finds and saves each changed file (see
// saveFileChanges), all under the Base's lock held alone. Throws FileError when nothing was
// saved.
ForgetOutcome forget(const std::filesystem::path& workDir, std::string_view phrase,
                     std::chrono::milliseconds lockWait = store::defaultLockWait);

} // namespace quelta::engine
