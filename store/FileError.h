#pragma once

#include <stdexcept>
#include <string>

namespace quelta::store {

// The one error a phrase-file operation raises. what() is the exact text the user sees.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static FileError cannotOpen(const std::string& path) {
        return FileError("Cannot open file " + path);
    }
    static FileError cannotCreate(const std::string& path) {
        return FileError("Cannot create file " + path);
    }
    static FileError failedToLoad() { return FileError("Failed to Load Stream"); }
    static FileError failedToSave() { return FileError("Failed to Save Stream"); }
};

} // namespace quelta::store
