#pragma once

#include <stdexcept>
#include <string>

namespace quelta::store {

// The one error a phrase-file operation raises. what() is the exact text the user sees, as the
// window shows it: Windows-1251 text, with file names as the caller spelled them.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The message for a UTF-8 terminal. The fixed messages and the file names read the same
    // either way; an error with a Russian text converts it.
    virtual std::string terminalText() const { return what(); }

    static FileError cannotOpen(const std::string& path) {
        return FileError("Cannot open file " + path);
    }
    static FileError cannotCreate(const std::string& path) {
        return FileError("Cannot create file " + path);
    }
    static FileError failedToLoad() { return FileError("Failed to Load Stream"); }
    static FileError failedToSave() { return FileError("Failed to Save Stream"); }
};

// The Base is held by another program for longer than a program waits for it.
class BaseBusyError : public FileError {
public:
    using FileError::FileError;
    std::string terminalText() const override;
};

} // namespace quelta::store
