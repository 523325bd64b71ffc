// SPDX-License-Identifier: MIT
#pragma once

#include "TempFolder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::test {

// A temporary working folder whose folder Base holds the eight phrase files, each with the one
// line "header", written as plain Windows-1251 text. Lines go in and come out as Windows-1251.
class TempBase {
public:
    explicit TempBase(std::string_view prefix = "quelta-base");

    std::filesystem::path file(std::string_view name) const;
    // Saves `lines` as the phrase file `name` the way the program does (RTF, replaced whole).
    void write(std::string_view name, const std::vector<std::string>& lines) const;
    // Writes `lines` as plain text, each closed by CR LF.
    void writePlain(std::string_view name, const std::vector<std::string>& lines) const;
    std::vector<std::string> read(std::string_view name) const;
    void remove(std::string_view name) const;
    // Takes away every write permission bit, which stops a save even when run as root.
    void makeReadOnly(std::string_view name) const;

private:
    TempFolder folder_;

public:
    const std::filesystem::path dir = folder_.path();
};

} // namespace quelta::test
