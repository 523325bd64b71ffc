// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace quelta::tool {

// Text that came from a user (an argument, a line of a phrase file, a path) made safe to print
// on a terminal: UTF-8 in which every control character (C0, DEL and C1) and every byte that
// is not part of valid UTF-8 is written as an escape ("\t", "\n", "\r", else "\x1B"), so that
// no escape sequence reaches the terminal and no line break splits a message.
std::string terminalText(std::string_view utf8);

// The same between double quotes, where a double quote and a backslash are escaped too, so
// that the quoted text reads back unambiguously.
std::string quotedTerminalText(std::string_view utf8);

// Windows-1251 text as terminalText shows it.
std::string shownLine(std::string_view cp1251);

} // namespace quelta::tool
