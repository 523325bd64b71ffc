#include "Commands.h"
#include "engine/Colors.h"
#include "engine/Dialogue.h"
#include "engine/Random.h"
#include "store/Cp1251.h"
#include "store/FileError.h"

#include <algorithm>
#include <clocale>
#include <ctime>
#include <filesystem>
#include <istream>
#include <langinfo.h>
#include <ostream>
#include <string_view>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

const char* const chatUsage = R"(Usage: quelta-base chat [DIR]

Talks with the Base in DIR (default: the working directory) exactly as the Quelta window does,
learning into the same phrase files. Each line of standard input (UTF-8) is said as a phrase and
the reply is printed as one line; an empty line is passed over. A line that cannot be said (a
character Windows-1251 lacks, more than 255 characters, a failing phrase file) is reported on
standard error with its line number, and the talk goes on. A farewell, or the end of the input, appends the dialogue
to Base/Log.Quelta as leaving through the window's menu does, and ends the talk. There are no
idle remarks. The exit status is 1 when anything was reported, 0 otherwise.
)";

// The input line of the window holds no more.
constexpr std::size_t inputLineLimit = 255;
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Date and time texts come from the locale; a character Windows-1251 lacks becomes "?".
std::string toCp1251Lossy(std::string_view utf8) {
    std::string result;
    for (;;) {
        const Cp1251Conversion conversion = convertUtf8ToCp1251(utf8);
        result += conversion.text;
        if (conversion.ok)
            return result;
        result += '?';
        const std::size_t skip =
            conversion.invalidUtf8
                ? 1
                : utf8SequenceLength(static_cast<unsigned char>(utf8[conversion.byteOffset]));
        utf8.remove_prefix(std::min(utf8.size(), conversion.byteOffset + skip));
    }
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
        return toCp1251Lossy(raw);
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

} // namespace

int runChat(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << chatUsage;
        return 0;
    }
    if (args.size() > 1) {
        err << "quelta-base chat: expected at most one DIR\n\n" << chatUsage;
        return 2;
    }
    const std::filesystem::path dir = args.empty() ? std::string() : args[0];
    if (!dir.empty() && !std::filesystem::is_directory(dir)) {
        err << "quelta-base chat: no folder " << dir.string() << '\n';
        return 2;
    }

    ClockSeededRandom random;
    Dialogue dialogue(dir, random);
    dialogue.state.UserColor = startUserColor; // the window's start colours
    dialogue.state.CpuColor = startCpuColor;

    bool reported = false;
    const auto report = [&](long lineNumber, const std::string& message) {
        err << "quelta-base chat: line " << lineNumber << ": " << message << '\n';
        reported = true;
    };
    std::string line;
    for (long lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (lineNumber == 1 && line.starts_with(utf8ByteOrderMark))
            line.erase(0, utf8ByteOrderMark.size());
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const Cp1251Conversion phrase = convertUtf8ToCp1251(line);
        if (!phrase.ok) {
            report(lineNumber, "not said: " + describeConversionError(phrase));
            continue;
        }
        if (phrase.text.size() > inputLineLimit) {
            report(lineNumber, "not said: the phrase has " + std::to_string(phrase.text.size()) +
                                   " characters, the input line holds at most " +
                                   std::to_string(inputLineLimit));
            continue;
        }
        ExchangeOutcome outcome;
        try {
            outcome = dialogue.exchange(phrase.text);
        } catch (const FileError& e) {
            report(lineNumber, e.what());
            continue;
        }
        out << cp1251ToUtf8(dialogue.state.LastReply) << '\n' << std::flush;
        if (outcome.startFarewell)
            break;
    }

    try {
        writeLogBlock(dialogue);
    } catch (const FileError& e) {
        err << "quelta-base chat: the dialogue log was not written: " << e.what() << '\n';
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
