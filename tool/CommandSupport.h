// SPDX-License-Identifier: MIT
#pragma once

#include "store/FileError.h"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::tool {

// The arguments of a command that takes "TEXT [DIR]", and "--dry-run" where allowed.
struct TextAndFolder {
    std::string text; // Windows-1251
    std::filesystem::path dir;
    bool dryRun = false;
};

// How a command is called, for its messages.
struct CommandInfo {
    std::string_view name;  // "why"
    std::string_view usage; // the text of "--help"
    bool takesDryRun = false;
};

// Whether the arguments ask for a command's usage: "--help" or "-h" alone.
bool asksForHelp(const std::vector<std::string>& args);

// Reads "[--dry-run] TEXT [DIR]" (TEXT in UTF-8, one line of text that Windows-1251 can
// write, without control characters, as the window's input line takes it). On "--help" the usage
// goes to `out` and 0 is returned; on misuse a message and the usage go to `err` and 2 is returned;
// otherwise nothing is returned and `parsed` is filled.
std::optional<int> parseTextAndFolder(const CommandInfo& command,
                                      const std::vector<std::string>& args, TextAndFolder& parsed,
                                      std::ostream& out, std::ostream& err);

// Windows-1251 text as UTF-8 between double quotes, made safe for a terminal as
// quotedTerminalText makes it (TerminalText.h).
std::string inQuotes(std::string_view cp1251);

// Prints a failed file operation for a terminal: its message, and the system's cause on one
// more line where it names one.
void reportFileError(std::string_view command, const store::FileError& error, std::ostream& err);

// Flushes `out`; 1 with a message on `err` when the output could not be written, else `status`.
int finishOutput(std::string_view command, int status, std::ostream& out, std::ostream& err);

} // namespace quelta::tool
