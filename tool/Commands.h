// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quelta::tool {

// Each command takes its arguments (after the command word) and returns the exit status.
// Output goes to `out`, messages about misuse or failing files to `err`.
int runCat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runChat(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);
int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runWhy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runFind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runForget(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runTeach(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quelta::tool
