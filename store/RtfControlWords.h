#pragma once

#include <string_view>

namespace quelta::store {

enum class ControlWordKind {
    Ignore,       // formatting and everything else this reader does not need
    Destination,  // starts a group whose text is not document text
    ParagraphEnd, // ends the current line
    Character,    // stands for one Windows-1251 character
    UnicodeSkip,  // \ucN
    Unicode,      // \uN
    Binary,       // \binN
};

struct ControlWord {
    ControlWordKind kind = ControlWordKind::Ignore;
    char character = 0; // for Character
};

// What an RTF control word (letters only, without backslash and parameter) means to the reader.
ControlWord lookupControlWord(std::string_view word);

} // namespace quelta::store
