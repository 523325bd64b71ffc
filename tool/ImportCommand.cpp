#include "Commands.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"
#include "store/PlainText.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace quelta::tool {

using namespace quelta::store;

namespace {

const char* const importUsage = R"(Usage: quelta-base import TEXT FILE

Writes the lines of the UTF-8 text file TEXT ("-" reads standard input) as the phrase file
FILE, saved exactly as Quelta saves it (RTF in Windows-1251). Lines end at LF, CR LF or CR; a
line break at the very end adds no empty line, so the output of "quelta-base cat" imports back
unchanged. A character that Windows-1251 lacks is an error naming its line and column, and
then nothing is written. FILE is matched without regard to letter case; a new FILE is created
in an existing folder.
)";

bool readText(const std::string& name, std::string& text) {
    std::ostringstream buffer;
    if (name == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(name, std::ios::binary);
        if (!in)
            return false;
        buffer << in.rdbuf();
        if (in.bad())
            return false;
    }
    text = std::move(buffer).str();
    return true;
}

std::string describeCharacter(const Cp1251Conversion& failure) {
    if (failure.invalidUtf8)
        return "invalid UTF-8";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(failure.codePoint));
    return "the character " + std::string(code) + " has no Windows-1251 code";
}

} // namespace

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << importUsage;
        return 0;
    }
    if (args.size() != 2) {
        err << "quelta-base import: expected TEXT and FILE\n\n" << importUsage;
        return 2;
    }
    const std::string& textName = args[0];
    std::string text;
    if (!readText(textName, text)) {
        err << "quelta-base import: cannot read " << textName << '\n';
        return 1;
    }
    if (text.starts_with("\xEF\xBB\xBF")) // a byte order mark some editors put first
        text.erase(0, 3);

    std::vector<std::string> lines = splitPlainTextLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        Cp1251Conversion converted = convertUtf8ToCp1251(lines[i]);
        if (!converted.ok) {
            err << "quelta-base import: " << textName << ": line " << i + 1 << ", column "
                << converted.charIndex + 1 << ": " << describeCharacter(converted)
                << "; nothing was written\n";
            return 1;
        }
        lines[i] = std::move(converted.text);
    }
    try {
        savePhraseFile(args[1], lines);
    } catch (const FileError& e) {
        err << "quelta-base import: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace quelta::tool
