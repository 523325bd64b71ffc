// SPDX-License-Identifier: MIT
#include "store/LineList.h"

#include "store/PhraseFile.h"
#include "store/format/PlainText.h"

namespace quelta::store {

namespace {
const std::string emptyLine;
}

void LineList::load(const std::string& path, const std::filesystem::path& workDir) {
    loadPhraseFile(path, lines_, workDir);
}

void LineList::save(const std::string& path, const std::filesystem::path& workDir) const {
    savePhraseFile(path, lines_, workDir);
}

const std::string& LineList::line(int index) const {
    if (index < 0 || index >= count())
        return emptyLine;
    return lines_[static_cast<size_t>(index)];
}

// A lone CR or LF ends a line too, as it does when a file is loaded: a line never holds one.
void LineList::append(std::string_view text) {
    for (std::string& piece : splitAtLineBreaks(text))
        lines_.push_back(std::move(piece));
}

void LineList::remove(int index) {
    if (index < 0 || index >= count())
        return;
    lines_.erase(lines_.begin() + index);
}

std::string LineList::text() const {
    std::string result;
    for (const auto& l : lines_) {
        result += l;
        result += "\r\n";
    }
    return result;
}

} // namespace quelta::store
