// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quelta::bench {

// The lines of a generated knowledge base: a header line, then `records` records in Windows-1251
// of the form "KEY.^Answer!;Answer?;" with distinct upper-case Cyrillic keys of two or three
// words and two to eight Cyrillic answers. The default 100,000 records make about 40 MB of RTF.
// The same arguments always give the same lines.
std::vector<std::string> generateKnowledgeBaseLines(int records = 100000, uint32_t seed = 1);

// The lines of a knowledge base shaped like one people taught: a header line, then `records`
// short records "KEY.^Answer!;Answer?;" in Windows-1251, keys of one or two upper-case Cyrillic
// words and one to three answers of two to six words, about 170 bytes of RTF each as the program
// writes them (every Cyrillic letter an escape). The same arguments always give the same lines.
std::vector<std::string> generateTaughtKnowledgeBaseLines(int records, uint32_t seed = 1);

// Creates `dir`/Base (and `dir` if needed) holding Words.Dat with generateKnowledgeBaseLines
// (`records`), saved as the program saves, and the other phrase files W1.Dat, W2.Dat,
// Povtor.Dat, X.Dat, BigString.Dat, Pause.Dat and Log.Quelta with a few lines each. Returns the
// path of Words.Dat. Throws FileError when a file cannot be written.
std::filesystem::path writeKnowledgeBase(const std::filesystem::path& dir, int records = 100000);

} // namespace quelta::bench
