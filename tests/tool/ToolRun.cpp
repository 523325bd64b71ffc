// SPDX-License-Identifier: MIT
#include "ToolRun.h"

#include "store/Cp1251.h"
#include "store/PhraseFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Declared here so the test's own environment can be copied into the child's.
extern char** environ;

namespace quelta::test {

namespace fs = std::filesystem;

namespace {

// The test's environment with `overrides` set or replaced.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    // Starts from a copy of the whole current environment; each override then replaces only its
    // own name.
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry)
        result.emplace_back(*entry);
    for (const std::string& setting : overrides) {
        // The name keeps its "=", so "LC_ALL=C" removes "LC_ALL=..." but not a variable that
        // merely begins with "LC_ALL".
        const std::string name = setting.substr(0, setting.find('=') + 1);
        std::erase_if(result, [&](const std::string& entry) { return entry.starts_with(name); });
        result.push_back(setting);
    }
    return result;
}

// The pointers point into `strings`, so that vector must stay alive and unresized until execve has
// used them.
std::vector<char*> nullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ToolResult runQueltaBase(const fs::path& workDir, const std::vector<std::string>& args,
                         const std::string& input, const std::vector<std::string>& environment,
                         ErrorStream errors) {
    // The streams go through files in a folder apart, so nothing is added to `workDir` and
    // a large output cannot block the program.
    const TempFolder streams("quelta-streams");
    const std::string inFile = (streams.path() / "in").string();
    const std::string outFile = (streams.path() / "out").string();
    const std::string errFile = (streams.path() / "err").string();
    // The input is written to a file before fork; the child opens it as its standard input, so no
    // pipe can fill up.
    std::ofstream(inFile, std::ios::binary) << input;

    // Everything the child needs is prepared before fork.
    std::vector<std::string> argStrings{QUELTA_BASE_EXE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = environmentWith(environment);
    const std::vector<char*> argv = nullTerminated(argStrings);
    const std::vector<char*> envp = nullTerminated(envStrings);
    const std::string dir = workDir.string();

    // A failed fork returns a default ToolResult, whose status is -1.
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    // After fork the child only calls open, dup2, chdir, execve and _exit, which is why every
    // string and pointer array was built beforehand. Any failure exits with 127.
    if (child == 0) {
        const int in = ::open(inFile.c_str(), O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // With IntoOut, standard error shares the output's descriptor, so both streams land in one
        // file and `err` stays empty.
        const int err = errors == ErrorStream::IntoOut
                            ? out
                            : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || ::chdir(dir.c_str()) != 0)
            ::_exit(127);
        ::execve(QUELTA_BASE_EXE, argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return {};
    ToolResult result;
    // A child ended by a signal has no exit status and is reported as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outFile);
    if (errors == ErrorStream::Separate)
        result.err = readFile(errFile);
    return result;
}

// Uses the same UTF-8 to Windows-1251 conversion as the fixtures, saving to Base/`name` under
// `workDir`.
void writePhraseFile(const fs::path& workDir, const std::string& name,
                     const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(store::utf8ToCp1251(line));
    store::savePhraseFile("Base/" + name, lines, workDir);
}

} // namespace quelta::test
