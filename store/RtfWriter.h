#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// Takes the next piece of a document being written; false stops the writing.
using ChunkWriter = std::function<bool(std::string_view chunk)>;

// Writes an RTF document holding `lines` as paragraphs, each closed by \par, in Windows-1251
// with \'hh escapes for every byte outside printable ASCII, to `write` in pieces of about a
// megabyte. readRtfLines gives back exactly `lines`. False when `write` stopped it.
bool writeRtfDocument(const std::vector<std::string>& lines, const ChunkWriter& write);

// The same document as one string.
std::string writeRtfDocument(const std::vector<std::string>& lines);

} // namespace quelta::store
