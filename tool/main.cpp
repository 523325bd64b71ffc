// SPDX-License-Identifier: MIT
#include "Commands.h"
#include "TerminalText.h"
#include "quelta/Version.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const usage = R"(Usage: quelta-base COMMAND [ARGS]

Looks into, explains and repairs the phrase files of Quelta (RTF in Windows-1251) with UTF-8 text.

Commands:
  cat FILE            print the lines of a phrase file as UTF-8, one per line
  import TEXT FILE    write the UTF-8 lines of TEXT as the phrase file FILE
  chat [DIR]          talk with the Base in DIR (default: the working directory)
  check [DIR]         check the Base in DIR (default: the working directory)
  why PHRASE [DIR]    show where the reply to PHRASE would come from, and the replies
  find TEXT [DIR]     print the lines of the phrase files that hold TEXT, case ignored
  forget [--dry-run] PHRASE [DIR]
                      remove everything learned from PHRASE
  teach [--add] PHRASE ANSWER [DIR]
                      make PHRASE get ANSWER from now on
  teach [--add] --file PAIRS [DIR]
                      teach each tab-separated PHRASE and ANSWER of a file
  --help              show this help
  --version           show the version

"quelta-base COMMAND --help" shows what a command does and its exit statuses. Text a command
prints that came from a user or a phrase file has its control characters shown escaped
("\t", "\x1B"); cat alone prints the lines as they are.

Exit status:
  0   the command did its work; for check, the Base has no problem (warnings may be
      printed); for find, some line matched
  1   a file could not be read or written, the Base stayed in use by another program for
      too long, the output could not be written, import met a character that Windows-1251
      lacks, check found a problem, chat reported a line it did not say, find matched
      nothing, forget found nothing to forget, or teach met a bad line in PAIRS
  2   a command or its arguments were misused (a text that Windows-1251 cannot write or
      that holds a control character, a DIR that is no folder; check takes that as a
      problem); for find, also a file that could not be read
)";

} // namespace

// The first argument picks the command, and each run function receives only the arguments after
// it.
int main(int argc, char** argv) {
    // argv[0] is the program name, so copying starts at argv + 1; with no arguments, the range is
    // empty.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Calling with no command counts as misuse, so the usage goes to stderr with status 2, unlike
    // an explicit help request.
    if (args.empty()) {
        std::cerr << usage;
        return 2;
    }
    // The command is copied rather than referenced, because the erase on the next line would leave
    // a reference to the front element dangling.
    const std::string command = args.front();
    args.erase(args.begin());
    // Asking for help is not an error, so the usage goes to stdout and the status is 0.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << usage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "quelta-base " << quelta::version << '\n';
        return 0;
    }
    // Each command gets the standard streams to write to; only chat also reads std::cin, since it
    // talks with the user line by line.
    if (command == "cat")
        return quelta::tool::runCat(args, std::cout, std::cerr);
    if (command == "import")
        return quelta::tool::runImport(args, std::cout, std::cerr);
    if (command == "chat")
        return quelta::tool::runChat(args, std::cin, std::cout, std::cerr);
    if (command == "check")
        return quelta::tool::runCheck(args, std::cout, std::cerr);
    if (command == "why")
        return quelta::tool::runWhy(args, std::cout, std::cerr);
    if (command == "find")
        return quelta::tool::runFind(args, std::cout, std::cerr);
    if (command == "forget")
        return quelta::tool::runForget(args, std::cout, std::cerr);
    if (command == "teach")
        return quelta::tool::runTeach(args, std::cout, std::cerr);
    // An unknown command came from the user, so it is escaped before printing. This way, control
    // characters or invalid UTF-8 in it reach the terminal only as escapes, followed by the usage
    // and status 2.
    std::cerr << "quelta-base: unknown command '" << quelta::tool::terminalText(command) << "'\n\n"
              << usage;
    return 2;
}
