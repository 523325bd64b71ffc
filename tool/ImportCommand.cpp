// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "TerminalText.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"
#include "store/format/PlainText.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

namespace quelta::tool {

using namespace quelta::store;

namespace {

const char* const importUsage = R"(Usage: quelta-base import TEXT FILE

Writes the lines of the UTF-8 text file TEXT ("-" reads standard input) as the phrase file
FILE, saved exactly as Quelta saves it (RTF in Windows-1251). Lines end at LF, CR LF or CR; a
line break at the very end adds no empty line, so the output of "quelta-base cat" imports back
unchanged. A character that Windows-1251 lacks is an error naming its line and column, and
then nothing is written; so is a line longer than 64 MiB. FILE is matched without regard to
letter case; a new FILE is created in an existing folder. A FILE in a folder named Base is
written under that Base's lock, held alone.

Exit status:
  0   FILE was written
  1   TEXT could not be read, held a character that Windows-1251 lacks or a line too long,
      FILE could not be written, or its Base stayed in use by another program for too long;
      nothing was written
  2   the arguments were misused
)";

// The longest line taken: far beyond any record of a knowledge base, yet a bound, so that an
// endless line (a device, a file of zeros) is refused rather than held whole.
constexpr std::size_t longestLine = std::size_t{64} << 20;

enum class TextRead { Ok, Unreadable, LineTooLong };

// Reads all of `in` into `text`; stops at the first line longer than longestLine, whose number
// goes to `longLine`.
TextRead readBounded(std::istream& in, std::string& text, std::size_t& longLine) {
    std::size_t lineLength = 0;
    std::size_t lineNumber = 1;
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        const std::string_view piece(chunk, static_cast<std::size_t>(in.gcount()));
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const bool lineBreak = piece[i] == '\n' || piece[i] == '\r';
            // CR LF ends one line; so does a lone CR or LF.
            if (lineBreak && !(piece[i] == '\n' && i > 0 && piece[i - 1] == '\r'))
                ++lineNumber;
            lineLength = lineBreak ? 0 : lineLength + 1;
            if (lineLength > longestLine) {
                longLine = lineNumber;
                return TextRead::LineTooLong;
            }
        }
        text.append(piece);
    }
    return in.bad() ? TextRead::Unreadable : TextRead::Ok;
}

TextRead readText(const std::string& name, std::string& text, std::size_t& longLine) {
    if (name == "-")
        return readBounded(std::cin, text, longLine);
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return TextRead::Unreadable;
    return readBounded(in, text, longLine);
}

// Saves `lines` as FILE, under the lock of the Base that holds it.
void saveUnderLock(const std::string& file, const std::vector<std::string>& lines) {
    std::optional<BaseLock> lock;
    if (const auto workDir = workDirOfPhraseFile(file))
        lock.emplace(*workDir, LockMode::Exclusive);
    savePhraseFile(file, lines);
}

std::string describeCharacter(const Cp1251Conversion& failure) {
    if (failure.invalidUtf8)
        return "invalid UTF-8";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(failure.codePoint));
    return "the character " + std::string(code) + " has no Windows-1251 code";
}

// Reads TEXT, converts it and saves it as FILE; returns the exit status.
int importText(const std::string& textName, const std::string& file, std::ostream& err) {
    std::string text;
    std::size_t longLine = 0;
    switch (readText(textName, text, longLine)) {
    case TextRead::Ok:
        break;
    case TextRead::Unreadable:
        err << "quelta-base import: cannot read " << terminalText(textName) << '\n';
        return 1;
    case TextRead::LineTooLong:
        err << "quelta-base import: " << terminalText(textName) << ": line " << longLine
            << " is longer than " << longestLine << " bytes; nothing was written\n";
        return 1;
    }
    if (text.starts_with("\xEF\xBB\xBF")) // a byte order mark some editors put first
        text.erase(0, 3);

    std::vector<std::string> lines = splitPlainTextLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        Cp1251Conversion converted = convertUtf8ToCp1251(lines[i]);
        if (!converted.ok) {
            err << "quelta-base import: " << terminalText(textName) << ": line " << i + 1
                << ", column " << converted.charIndex + 1 << ": " << describeCharacter(converted)
                << "; nothing was written\n";
            return 1;
        }
        lines[i] = std::move(converted.text);
    }
    try {
        saveUnderLock(file, lines);
    } catch (const FileError& e) {
        reportFileError("import", e, err);
        return 1;
    }
    return 0;
}

} // namespace

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << importUsage;
        return 0;
    }
    if (args.size() != 2) {
        err << "quelta-base import: expected TEXT and FILE\n\n" << importUsage;
        return 2;
    }
    try {
        return importText(args[0], args[1], err);
    } catch (const std::bad_alloc&) {
        err << "quelta-base import: out of memory; nothing was written\n";
        return 1;
    }
}

} // namespace quelta::tool
