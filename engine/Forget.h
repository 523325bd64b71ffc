// SPDX-License-Identifier: MIT
#pragma once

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
    struct ChangedFile {
        std::string name;
        std::vector<std::string> lines;
    };
    std::vector<ChangedFile> changedFiles;
};

// Finds everything learned from `phrase` (as typed, or as the view shows it) in the Base under
// `workDir`: in Words.Dat the records keyed by its key form and the answers equal to its display
// form, and in W1.Dat and W2.Dat the lines equal to the display form. The header lines are
// never touched. Changes nothing; throws FileError when a file cannot be loaded.
ForgetPlan planForget(const std::filesystem::path& workDir, std::string_view phrase);

// Saves each file the plan changes, each one crash-safe. Throws FileError.
void carryOutForget(const std::filesystem::path& workDir, const ForgetPlan& plan);

} // namespace quelta::engine
