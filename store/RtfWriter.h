// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// How every document written here begins. The reader keeps the control characters of a document
// that begins so, since they are the lines' own; other documents' control characters are not text.
inline constexpr std::string_view rtfDocumentHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// Takes the next piece of a document being written; false stops the writing.
using ChunkWriter = std::function<bool(std::string_view chunk)>;

// Writes an RTF document holding `lines` as paragraphs, each closed by \par, in Windows-1251
// with \'hh escapes for every byte outside printable ASCII, to `write` in one piece, built in a
// buffer this thread keeps for its next document. readRtfLines gives back exactly `lines`.
// False when `write` failed.
bool writeRtfDocument(const std::vector<std::string>& lines, const ChunkWriter& write);

// The same document as one string.
std::string writeRtfDocument(const std::vector<std::string>& lines);

} // namespace quelta::store
