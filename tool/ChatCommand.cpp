// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "TerminalText.h"
#include "engine/Colors.h"
#include "engine/Dialogue.h"
#include "engine/Random.h"
#include "store/Cp1251.h"
#include "store/FileError.h"

#include <clocale>
#include <ctime>
#include <filesystem>
#include <istream>
#include <langinfo.h>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

const char* const chatUsage = R"(Usage: quelta-base chat [DIR]

Talks with the Base in DIR (default: the working directory) exactly as the Quelta window does,
learning into the same phrase files. Each line of standard input (UTF-8) is said as a phrase and
the reply is printed as one line; an empty line is passed over. A line that cannot be said (a
character Windows-1251 lacks, a control character, more than 255 characters, a failing phrase
file, a Base that another program holds for more than a few seconds) is reported on standard
error with its line number, and the talk goes on. A farewell, or the end of the input, appends
the dialogue to Base/Log.Quelta as leaving through the window's menu does, and ends the talk. There are no
idle remarks.

Exit status:
  0   every line was said (or passed over) and the dialogue log was written
  1   a line was reported as not said, the dialogue log was not written, DIR could not be
      used, or the output could not be written
  2   the arguments were misused, or DIR is no folder
)";

// The input line of the window holds no more.
constexpr std::size_t inputLineLimit = 255;
// No phrase of the input line takes more bytes in UTF-8 (four per character at most, a byte
// order mark and a CR); a longer line is refused as it is read, never held whole.
constexpr std::size_t inputByteLimit = 4 * inputLineLimit + 8;
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

enum class LineRead { Line, TooLong, End };

// Reads one line of `in` without its LF, keeping at most `limit` bytes of it.
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool tooLong = false;
    for (;;) {
        const auto c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (line.empty() && !tooLong)
                return LineRead::End;
            break;
        }
        if (c == '\n')
            break;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

// The phrase a line of input says, in Windows-1251; the empty text for a line that says
// nothing. Throws std::invalid_argument with the reason for a line that cannot be said.
std::string phraseOfLine(std::string line, long lineNumber) {
    if (lineNumber == 1 && line.starts_with(utf8ByteOrderMark))
        line.erase(0, utf8ByteOrderMark.size());
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const Cp1251Conversion phrase = convertUtf8ToCp1251(line);
    if (!phrase.ok)
        throw std::invalid_argument("not said: " + describeConversionError(phrase));
    if (phrase.text.size() > inputLineLimit)
        throw std::invalid_argument(
            "not said: the phrase has " + std::to_string(phrase.text.size()) +
            " characters, the input line holds at most " + std::to_string(inputLineLimit));
    return phrase.text;
}

// The local date or time now, in the locale's own format ("%x" short date, "%X" long time).
std::string localClockText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    const std::string raw(text, length);
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8")
        return utf8ToCp1251Lossy(raw);
    return raw;
}

// Writes the dialogue's block to the log with the date and the time as the user's locale
// writes them, the date read first.
void writeLogBlock(Dialogue& dialogue) {
    const std::string previousLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    const std::string date = localClockText("%x");
    const std::string time = localClockText("%X");
    std::setlocale(LC_ALL, previousLocale.c_str());
    dialogue.appendLogBlock(date, time);
}

// Checks the folder argument: 0 when it can be used, otherwise the exit status, the reason
// written to `err`.
int checkFolder(const std::filesystem::path& dir, std::ostream& err) {
    if (dir.empty())
        return 0;
    std::error_code error;
    const bool isFolder = std::filesystem::is_directory(dir, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        err << "quelta-base chat: cannot use the folder " << terminalText(dir.string()) << ": "
            << error.message() << '\n';
        return 1;
    }
    if (!isFolder) {
        err << "quelta-base chat: no folder " << terminalText(dir.string()) << '\n';
        return 2;
    }
    return 0;
}

// Says each line of `in` in turn until a farewell or the end of the input, reporting every line
// that cannot be said on `err`. Returns whether anything was reported.
bool talk(Dialogue& dialogue, std::istream& in, std::ostream& out, std::ostream& err) {
    bool reported = false;
    const auto report = [&](long lineNumber, const std::string& message) {
        err << "quelta-base chat: line " << lineNumber << ": " << message << '\n';
        reported = true;
    };
    std::string line;
    for (long lineNumber = 1;; ++lineNumber) {
        const LineRead read = readBoundedLine(in, line, inputByteLimit);
        if (read == LineRead::End)
            break;
        if (read == LineRead::TooLong) {
            report(lineNumber, "not said: the line is longer than " +
                                   std::to_string(inputByteLimit) + " bytes");
            continue;
        }
        try {
            const std::string phrase = phraseOfLine(line, lineNumber);
            if (phrase.empty())
                continue;
            const ExchangeOutcome outcome = dialogue.exchange(phrase);
            out << shownLine(dialogue.state.LastReply) << '\n' << std::flush;
            if (outcome.startFarewell)
                break;
        } catch (const FileError& e) {
            report(lineNumber, terminalText(e.terminalText()));
            if (!e.cause().empty())
                report(lineNumber, terminalText(e.cause()));
        } catch (const std::invalid_argument& e) {
            report(lineNumber, e.what());
        } catch (const std::bad_alloc&) {
            report(lineNumber, "out of memory");
        }
    }
    return reported;
}

} // namespace

int runChat(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    if (asksForHelp(args)) {
        out << chatUsage;
        return 0;
    }
    if (args.size() > 1) {
        err << "quelta-base chat: expected at most one DIR\n\n" << chatUsage;
        return 2;
    }
    const std::filesystem::path dir = args.empty() ? std::string() : args[0];
    if (const int status = checkFolder(dir, err); status != 0)
        return status;

    ClockSeededRandom random;
    Dialogue dialogue(dir, random);
    dialogue.state.UserColor = startUserColor; // the window's start colours
    dialogue.state.CpuColor = startCpuColor;
    bool reported = talk(dialogue, in, out, err);
    try {
        writeLogBlock(dialogue);
    } catch (const FileError& e) {
        err << "quelta-base chat: the dialogue log was not written: "
            << terminalText(e.terminalText()) << '\n';
        if (!e.cause().empty())
            err << "quelta-base chat: " << terminalText(e.cause()) << '\n';
        reported = true;
    } catch (const std::bad_alloc&) {
        err << "quelta-base chat: the dialogue log was not written: out of memory\n";
        reported = true;
    }
    out.flush();
    if (!out) {
        err << "quelta-base chat: cannot write the output\n";
        reported = true;
    }
    return reported ? 1 : 0;
}

} // namespace quelta::tool
