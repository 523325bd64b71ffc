#pragma once

#include <string>
#include <vector>

namespace quelta {

// An RTF document holding `lines` as paragraphs, each closed by \par, in Windows-1251 with
// \'hh escapes for every byte outside printable ASCII. readRtfLines gives back exactly `lines`.
std::string writeRtfDocument(const std::vector<std::string>& lines);

} // namespace quelta
