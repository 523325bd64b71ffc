// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace quelta::store {

enum class ControlWordKind {
    Ignore,           // formatting and everything else this reader does not need
    Destination,      // starts a group whose text is not document text
    ParagraphEnd,     // ends the current line
    CellEnd,          // ends a table cell, and with it a line
    BreakEnd,         // a row, section, page or column end: ends the line if it holds text
    Character,        // stands for one Windows-1251 character
    UnicodeSkip,      // \ucN
    Unicode,          // \uN
    Binary,           // \binN
    FontTable,        // \fonttbl: a destination whose fonts tell their character sets
    Font,             // \fN
    DefaultFont,      // \deffN
    Plain,            // \plain: back to the default font
    FontCharset,      // \fcharsetN, in the font table
    FontCodePage,     // \cpgN, in the font table
    DocumentCodePage, // \ansicpgN, or (with `codePage`) \ansi, \mac, \pc, \pca
};

struct ControlWord {
    ControlWordKind kind = ControlWordKind::Ignore;
    char character = 0; // for Character
    int codePage = 0;   // for DocumentCodePage without a parameter
};

// What an RTF control word (letters only, without backslash and parameter) means to the reader.
ControlWord lookupControlWord(std::string_view word);

} // namespace quelta::store
