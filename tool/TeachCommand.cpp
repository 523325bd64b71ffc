// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "engine/Teach.h"
#include "engine/TextForms.h"
#include "store/Cp1251.h"
#include "store/FileError.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <new>
#include <ostream>

namespace quelta::tool {

using namespace quelta::store;
using namespace quelta::engine;

namespace {

const char* const teachUsage = R"(Usage: quelta-base teach [--add] PHRASE ANSWER [DIR]
       quelta-base teach [--add] --file PAIRS [DIR]

Teaches the Base in DIR (default: the working directory) to answer PHRASE (UTF-8) with ANSWER
from now on. The record of Words.Dat keyed by PHRASE upper-cased as Quelta matches it, without
its closing marks (".", "!", "?", ",", "...") and spaces, so that the phrase typed with or
without them finds it, gets ANSWER as its only answer (with --add, ANSWER joins the answers it
has) and goes just before the record that answers the phrase today, or at the end when none
does. A record with that key is changed and moved there, never doubled. Prints the record's
line, counted from 1, the header line being line 1.

With --file, PAIRS is a UTF-8 text file ("-" reads standard input) of lines "PHRASE<TAB>ANSWER",
taught in order and saved at once; empty lines are passed over. A line without a tab, with an
empty side, a character that Windows-1251 lacks, a control character (a second tab too), a side
longer than the 255 characters of the window's input line, a "^" or ";" in the phrase or a ";"
in the answer is reported with its line number, and then nothing is written.

Exit status: 0 when taught; 1 when a line of PAIRS cannot be taught or a phrase file cannot be
read or written; 2 for misuse: wrong arguments, a PHRASE or ANSWER that cannot be taught, no
folder DIR.
)";

// PAIRS is refused past this size: far beyond any list of pairs, yet a bound, so that an
// endless input (a device) is not held whole.
constexpr std::size_t largestPairsFile = std::size_t{64} << 20;

// Filled by parseArguments: `texts` holds PHRASE and ANSWER when `pairsFile` is empty, and `dir`
// stays default when no DIR is given.
struct TeachArguments {
    TeachMode mode = TeachMode::Replace;
    std::string pairsFile; // empty: one pair from the arguments
    std::vector<std::string> texts;
    std::filesystem::path dir;
};

// Reads the arguments; a status to exit with on help or misuse, nothing otherwise.
std::optional<int> parseArguments(const std::vector<std::string>& args, TeachArguments& parsed,
                                  std::ostream& out, std::ostream& err) {
    // Misuse prints the message, a blank line and the full usage, and yields 2.
    const auto misuse = [&](const std::string& message) {
        err << "quelta-base teach: " << message << "\n\n" << teachUsage;
        return 2;
    };
    if (asksForHelp(args)) {
        out << teachUsage;
        return 0;
    }
    std::vector<std::string> rest = args;
    // "--add" is recognised only before "--file": with "--file --add", "--add" is taken as PAIRS.
    if (!rest.empty() && rest.front() == "--add") {
        parsed.mode = TeachMode::Add;
        rest.erase(rest.begin());
    }
    const bool fromFile = !rest.empty() && rest.front() == "--file";
    if (fromFile)
        rest.erase(rest.begin());
    // The argument count is the text count plus an optional DIR; for example "--file p.txt base"
    // leaves two words, so "base" is DIR.
    const std::size_t texts = fromFile ? 1 : 2;
    if (rest.size() < texts || rest.size() > texts + 1)
        return misuse(fromFile ? "expected PAIRS and at most one DIR"
                               : "expected PHRASE, ANSWER and at most one DIR");
    if (fromFile)
        parsed.pairsFile = rest[0];
    else
        parsed.texts.assign(rest.begin(), rest.begin() + 2);
    if (rest.size() == texts + 1) {
        parsed.dir = rest.back();
        std::error_code error;
        if (!std::filesystem::is_directory(parsed.dir, error)) {
            // DIR is shown by converting it to Windows-1251 lossily and back through inQuotes, so
            // characters the code page lacks do not stop the message.
            err << "quelta-base teach: no folder " << inQuotes(utf8ToCp1251Lossy(rest.back()))
                << '\n';
            return 2;
        }
    }
    return std::nullopt;
}

// One side of a pair in Windows-1251, or the reason it cannot be: a character the code page
// lacks, or a control character, which a line of a phrase file cannot hold.
std::optional<std::string> toCp1251(const std::string& utf8, std::string& reason) {
    // Conversion comes first; the control-character search then runs on the converted bytes, so
    // the reported position counts Windows-1251 characters from 1.
    const Cp1251Conversion converted = convertUtf8ToCp1251(utf8);
    if (!converted.ok) {
        reason = describeConversionError(converted);
        return std::nullopt;
    }
    // Example: "a\tb" has a tab at index 1, reported as "the control character 0x09 at position
    // 2".
    if (const auto control = firstControlCharacter(converted.text)) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X",
                      static_cast<unsigned char>(converted.text[*control]));
        reason = "the control character " + std::string(code) + " at position " +
                 std::to_string(*control + 1);
        return std::nullopt;
    }
    return converted.text;
}

// The pair of a line "PHRASE<TAB>ANSWER", or the reason it cannot be taught.
std::optional<TeachPair> pairOfLine(std::string_view line, std::string& reason) {
    // Only the first tab splits the line; a second tab stays in the answer and is refused there as
    // a control character.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        reason = "no tab between the phrase and the answer";
        return std::nullopt;
    }
    TeachPair pair;
    // The phrase is converted first, so when both sides fail only the phrase's reason is given,
    // prefixed to name its side.
    for (const bool phrase : {true, false}) {
        const std::string side(phrase ? line.substr(0, tab) : line.substr(tab + 1));
        const auto text = toCp1251(side, reason);
        if (!text) {
            reason = (phrase ? "the phrase: " : "the answer: ") + reason;
            return std::nullopt;
        }
        (phrase ? pair.phrase : pair.answer) = *text;
    }
    // Only the phrase is checked for emptiness here; any other rule on the pair is left to
    // teachProblem.
    if (pair.phrase.empty()) {
        reason = "the phrase is empty";
        return std::nullopt;
    }
    if (const TeachProblem problem = teachProblem(pair); problem != TeachProblem::None) {
        reason = teachProblemText(problem);
        return std::nullopt;
    }
    return pair;
}

// Reads all of PAIRS; false when it cannot be read whole.
bool readPairsFile(const std::string& name, std::string& text) {
    // For "-" the stream stays unopened and standard input is read instead.
    std::ifstream file;
    if (name != "-") {
        file.open(name, std::ios::binary);
        if (!file)
            return false;
    }
    std::istream& in = name == "-" ? std::cin : file;
    char chunk[65536];
    // The size is checked before each chunk, so reading stops once the text passes the bound; a
    // text of exactly largestPairsFile bytes is accepted, one byte more is refused.
    while (in && text.size() <= largestPairsFile) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Eof and fail at the end are normal; the result is false only for a stream error or an
    // oversized text.
    return !in.bad() && text.size() <= largestPairsFile;
}

// The pairs of PAIRS, or nothing when a line cannot be taught: each such line is reported.
std::optional<std::vector<TeachPair>> pairsOfFile(const std::string& name, std::ostream& err) {
    const std::string shownName = inQuotes(utf8ToCp1251Lossy(name));
    std::string text;
    if (!readPairsFile(name, text)) {
        err << "quelta-base teach: cannot read " << shownName << " (or it is larger than "
            << largestPairsFile << " bytes); nothing was written\n";
        return std::nullopt;
    }
    // The byte order mark is stripped before splitting, so it never becomes part of the first
    // phrase.
    if (std::string_view(text).starts_with("\xEF\xBB\xBF")) // a byte order mark
        text.erase(0, 3);
    std::vector<TeachPair> pairs;
    bool refused = false;
    std::size_t lineNumber = 0;
    // Lines end at LF, and a CR before it is dropped; a lone CR is no break. Empty lines still
    // advance `lineNumber`, so reported numbers match the file, and a final LF adds no extra line.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::string reason;
        // A bad line does not stop the scan: every refused line is reported before the file is
        // rejected.
        if (auto pair = pairOfLine(line, reason)) {
            pairs.push_back(std::move(*pair));
            continue;
        }
        err << "quelta-base teach: " << shownName << " line " << lineNumber << ": " << reason
            << '\n';
        refused = true;
    }
    // One refused line rejects the whole file; a file with only empty lines is rejected as having
    // no pairs.
    if (refused || pairs.empty()) {
        err << "quelta-base teach: " << (refused ? "" : "no pairs in the file; ")
            << "nothing was written\n";
        return std::nullopt;
    }
    return pairs;
}

// The pair of the arguments PHRASE and ANSWER, or nothing with the reason on `err`.
std::optional<TeachPair> pairOfArguments(const std::vector<std::string>& texts, std::ostream& err) {
    // Unlike pairOfLine, no emptiness check is made here; teachProblem receives the converted pair
    // as it is.
    std::string reason;
    TeachPair pair;
    for (const bool phrase : {true, false}) {
        // texts[0] is PHRASE and texts[1] is ANSWER.
        const auto text = toCp1251(texts[phrase ? 0 : 1], reason);
        if (!text) {
            err << "quelta-base teach: " << (phrase ? "PHRASE: " : "ANSWER: ") << reason << '\n';
            return std::nullopt;
        }
        (phrase ? pair.phrase : pair.answer) = *text;
    }
    // This failure gets status 2 from teachInBase, while the same problem in a PAIRS line gives 1.
    if (const TeachProblem problem = teachProblem(pair); problem != TeachProblem::None) {
        err << "quelta-base teach: " << teachProblemText(problem) << "; nothing was written\n";
        return std::nullopt;
    }
    return pair;
}

void describeRecord(const TeachOutcome& outcome, std::ostream& out) {
    // Reads the last taught record, which is the only one when the pair came from the arguments.
    const TaughtRecord& taught = outcome.taught.back();
    out << "Words.Dat line " << outcome.lineNumber << ": " << inQuotes(taught.key) << " answers ";
    for (std::size_t i = 0; i < taught.answers.size(); ++i)
        out << (i > 0 ? ", " : "") << inQuotes(taught.answers[i]);
    out << '\n';
    // A formerLine of 0 means the record is new; otherwise it gives the line the record was moved
    // from.
    if (taught.formerLine != 0)
        out << "  the record was at line " << taught.formerLine << " before\n";
    if (!taught.aheadOf.empty())
        out << "  ahead of the record " << inQuotes(taught.aheadOf)
            << ", which answered the phrase until now\n";
    if (!taught.insultWord.empty())
        out << "note: the phrase holds the insult word " << inQuotes(taught.insultWord)
            << ", and an insult is answered from X.Dat before any record\n";
    if (taught.longPhrase)
        out << "note: a phrase of 110 characters or more is answered from BigString.Dat in 4 "
               "chances of 6 before any record\n";
}

void describeFile(const TeachOutcome& outcome, std::ostream& out) {
    // Records with a non-zero formerLine count as changed and the rest as new: 5 taught with 2
    // changed prints "3 as new records, 2 by changing a record".
    std::size_t changed = 0;
    for (const TaughtRecord& taught : outcome.taught)
        changed += taught.formerLine != 0 ? 1 : 0;
    out << "Words.Dat: taught " << outcome.taught.size() << " phrases, "
        << outcome.taught.size() - changed << " as new records, " << changed
        << " by changing a record\n";
}

int teachInBase(const TeachArguments& parsed, std::ostream& out, std::ostream& err) {
    // An empty `pairsFile` means the pair came from the arguments, as parseArguments leaves it.
    const bool fromFile = !parsed.pairsFile.empty();
    std::vector<TeachPair> pairs;
    if (fromFile) {
        // A PAIRS file that cannot be read or taught gives 1, and an unteachable PHRASE or ANSWER
        // gives 2, matching the usage.
        auto read = pairsOfFile(parsed.pairsFile, err);
        if (!read)
            return 1;
        pairs = std::move(*read);
    } else {
        auto pair = pairOfArguments(parsed.texts, err);
        if (!pair)
            return 2;
        pairs.push_back(std::move(*pair));
    }
    // All pairs go to teach in one call, which saves them at once.
    const TeachOutcome outcome = teach(parsed.dir, pairs, parsed.mode);
    if (fromFile)
        describeFile(outcome, out);
    else
        describeRecord(outcome, out);
    return 0;
}

} // namespace

int runTeach(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TeachArguments parsed;
    if (const auto status = parseArguments(args, parsed, out, err))
        return *status;
    int status = 0;
    // FileError and bad_alloc from reading, teaching or saving both become status 1 with a
    // message; finishOutput still checks `out` afterwards.
    try {
        status = teachInBase(parsed, out, err);
    } catch (const FileError& e) {
        reportFileError("teach", e, err);
        status = 1;
    } catch (const std::bad_alloc&) {
        err << "quelta-base teach: out of memory; nothing was written\n";
        status = 1;
    }
    return finishOutput("teach", status, out, err);
}

} // namespace quelta::tool
