// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quelta::test {

// A fresh folder under the system's temporary folder, named from `prefix`, removed with all it
// holds when the object goes, read-only entries left by a test included.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "quelta-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes `content` as the whole file, byte for byte. Throws std::runtime_error.
void writeFile(const std::filesystem::path& file, std::string_view content);
// The whole content of `file`. Throws std::runtime_error when it cannot be read.
std::string readFile(const std::filesystem::path& file);

} // namespace quelta::test
