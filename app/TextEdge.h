// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>
#include <string_view>

// The window shows Unicode; the engine and the phrase files hold Windows-1251.
namespace quelta::edge {

// Each Windows-1251 byte as its Unicode character.
QString fromCp1251(std::string_view text);

// Each character as its Windows-1251 byte; a character the code page lacks becomes "?".
// The input line never holds such a character, so its text converts without loss.
std::string toCp1251(const QString& text);

// The text of an error box for a failure's message: a full stop is added unless it ends in one.
QString errorBoxText(const QString& message);

} // namespace quelta::edge
