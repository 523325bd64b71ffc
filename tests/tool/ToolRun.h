// SPDX-License-Identifier: MIT
// Runs the quelta-base executable from a test, as a user would, in a folder of the test's own.
#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quelta::test {

struct ToolResult {
    int status = -1; // the exit status, or -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Where the program's standard error goes.
enum class ErrorStream { Separate, IntoOut };

// Runs quelta-base with `args` (passed as they are, no shell) in `workDir`, `input` on its
// standard input. `environment` holds "NAME=value" entries that are set or replaced on top of
// the test's own environment, e.g. "LC_ALL=C".
ToolResult runQueltaBase(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                         const std::string& input = {},
                         const std::vector<std::string>& environment = {},
                         ErrorStream errors = ErrorStream::Separate);

// Saves the UTF-8 `lines` as the phrase file Base/`name` under `workDir`, as Quelta saves one.
void writePhraseFile(const std::filesystem::path& workDir, const std::string& name,
                     const std::vector<std::string>& utf8Lines);

} // namespace quelta::test
