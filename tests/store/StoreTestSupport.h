// SPDX-License-Identifier: MIT
#pragma once

#include "store/FileError.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::test {

using namespace quelta::store;

// One line holding every byte value but CR and LF, in order.
std::string everyByteButLineBreaks();
// One line per byte value but CR and LF.
std::vector<std::string> oneLinePerByte();

// The lines forEachPhraseFileLine hands on, as a program reading the file once takes them.
std::vector<std::string> readLinesOnce(const std::string& path,
                                       const std::filesystem::path& workDir);

// A test with a working folder of its own that holds an empty folder "Base".
class BaseFolderTest : public ::testing::Test {
protected:
    BaseFolderTest() { std::filesystem::create_directory(dir / "Base"); }

    std::vector<std::string> load(const std::string& path);
    void save(const std::string& path, const std::vector<std::string>& lines);
    // The message of the FileError that `operation` throws, or "no error".
    template <class Operation> static std::string errorOf(Operation operation) {
        try {
            operation();
        } catch (const FileError& e) {
            return e.what();
        }
        return "no error";
    }
    // The sorted names in `folder`, so that a left-over temporary file shows.
    static std::vector<std::string> namesIn(const std::filesystem::path& folder);

    TempFolder dir;
};

} // namespace quelta::test
