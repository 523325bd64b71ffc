// SPDX-License-Identifier: MIT
#include "CommandSupport.h"

#include "TerminalText.h"
#include "engine/TextForms.h"
#include "store/Cp1251.h"

#include <ostream>

namespace quelta::tool {

using namespace quelta::store;

// Only a help flag given as the single argument counts as help; among other arguments it is parsed
// like any other word, so "x --help" takes "--help" as DIR.
bool asksForHelp(const std::vector<std::string>& args) {
    return args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
}

std::optional<int> parseTextAndFolder(const CommandInfo& command,
                                      const std::vector<std::string>& args, TextAndFolder& parsed,
                                      std::ostream& out, std::ostream& err) {
    // Every misuse writes the command's name and the message, then a blank line and the full
    // usage, and yields exit status 2.
    const auto misuse = [&](const std::string& message) {
        err << "quelta-base " << command.name << ": " << message << "\n\n" << command.usage;
        return 2;
    };
    if (asksForHelp(args)) {
        out << command.usage;
        return 0;
    }
    // Works on a copy so the flag can be dropped without touching the caller's vector; "--dry-run"
    // is recognised only as the first argument and only when the command allows it, otherwise it
    // is taken as TEXT.
    std::vector<std::string> rest = args;
    if (command.takesDryRun && !rest.empty() && rest.front() == "--dry-run") {
        parsed.dryRun = true;
        rest.erase(rest.begin());
    }
    if (rest.empty() || rest.size() > 2)
        return misuse("expected TEXT and at most one DIR");
    // The conversion runs before the emptiness test, so the empty check applies to the converted
    // text.
    const Cp1251Conversion text = convertUtf8ToCp1251(rest[0]);
    if (!text.ok)
        return misuse("the text cannot be written in Windows-1251: " +
                      describeConversionError(text));
    if (text.text.empty())
        return misuse("the text is empty");
    // Refused as a phrase said in the window or to chat is: a phrase is one printable line.
    if (const auto control = engine::describeFirstControlCharacter(text.text))
        return misuse("the text holds " + *control);
    // `parsed` gets the text only once every check has passed; with no DIR, `parsed.dir` keeps the
    // value it had.
    parsed.text = text.text;
    if (rest.size() == 2) {
        parsed.dir = rest[1];
        std::error_code error;
        // The error_code overload turns a failing status query into false, so an unreadable path
        // is reported as no folder instead of throwing.
        if (!std::filesystem::is_directory(parsed.dir, error)) {
            err << "quelta-base " << command.name << ": no folder " << terminalText(rest[1])
                << '\n';
            return 2;
        }
    }
    return std::nullopt;
}

std::string inQuotes(std::string_view cp1251) {
    return quotedTerminalText(cp1251ToUtf8(cp1251));
}

int finishOutput(std::string_view command, int status, std::ostream& out, std::ostream& err) {
    // Flushing first makes a failed buffered write show in the stream state before it is tested;
    // `status` is replaced by 1 only then.
    out.flush();
    if (!out) {
        err << "quelta-base " << command << ": cannot write the output\n";
        return 1;
    }
    return status;
}

void reportFileError(std::string_view command, const store::FileError& error, std::ostream& err) {
    // The message may name a path the user gave.
    err << "quelta-base " << command << ": " << terminalText(error.terminalText()) << '\n';
    // The second line appears only when the error carries a non-empty cause.
    if (!error.cause().empty())
        err << "quelta-base " << command << ": " << terminalText(error.cause()) << '\n';
}

} // namespace quelta::tool
