// SPDX-License-Identifier: MIT
#include "TempBase.h"

#include "store/BaseFiles.h"
#include "store/PhraseFile.h"

namespace quelta::test {

namespace fs = std::filesystem;
using store::phraseFilePath;

// folder_ is declared before dir, so dir is set only once the folder exists; each name in
// store::baseFileNames then gets the one line "header".
TempBase::TempBase(std::string_view prefix) : folder_(prefix) {
    fs::create_directory(dir / "Base");
    for (std::string_view name : store::baseFileNames)
        writePlain(name, {"header"});
}

fs::path TempBase::file(std::string_view name) const {
    return dir / "Base" / name;
}

void TempBase::write(std::string_view name, const std::vector<std::string>& lines) const {
    // Unlike writePlain, this goes through store's own path for the name and dir, so the file is
    // saved and replaced as the program saves it.
    store::savePhraseFile(phraseFilePath(name), lines, dir);
}

void TempBase::writePlain(std::string_view name, const std::vector<std::string>& lines) const {
    std::string content;
    // Every line, the last included, ends in CR LF; an empty list gives an empty file.
    for (const std::string& line : lines)
        content += line + "\r\n";
    writeFile(file(name), content);
}

std::vector<std::string> TempBase::read(std::string_view name) const {
    return store::loadPhraseFile(phraseFilePath(name), dir);
}

void TempBase::remove(std::string_view name) const {
    fs::remove(file(name));
}

void TempBase::makeReadOnly(std::string_view name) const {
    // Only the write bits go, so the file can still be read back.
    fs::permissions(file(name),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

} // namespace quelta::test
