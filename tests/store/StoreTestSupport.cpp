// SPDX-License-Identifier: MIT
#include "StoreTestSupport.h"

#include "store/PhraseFile.h"

#include <algorithm>

namespace quelta::test {

// Builds 254 bytes: values 0 to 255 in ascending order, with 13 (CR) and 10 (LF) left out.
std::string everyByteButLineBreaks() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    return bytes;
}

// Each line is one character, so a save and load of these lines tries every byte value on its own.
std::vector<std::string> oneLinePerByte() {
    std::vector<std::string> lines;
    for (const char c : everyByteButLineBreaks())
        lines.emplace_back(1, c);
    return lines;
}

std::vector<std::string> readLinesOnce(const std::string& path,
                                       const std::filesystem::path& workDir) {
    std::vector<std::string> lines;
    // emplace_back copies each view into an owned string, so the result does not depend on the
    // buffer the views point into.
    forEachPhraseFileLine(
        path, [&lines](std::string_view line) { lines.emplace_back(line); }, workDir);
    return lines;
}

std::vector<std::string> BaseFolderTest::load(const std::string& path) {
    // The test's own folder is passed as the working folder.
    return loadPhraseFile(path, dir.path());
}

void BaseFolderTest::save(const std::string& path, const std::vector<std::string>& lines) {
    savePhraseFile(path, lines, dir.path());
}

std::vector<std::string> BaseFolderTest::namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no set order, so sorting lets tests compare against a fixed
    // expected list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quelta::test
