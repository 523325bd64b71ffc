// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace quelta::store {

// The one error a phrase-file operation raises. what() is the exact text the user sees, as the
// window shows it: Windows-1251 text, with file names as the caller spelled them.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The message for a UTF-8 terminal. The fixed messages and the file names read the same
    // either way; an error with a Russian text carries its UTF-8 form.
    std::string terminalText() const { return terminalText_.empty() ? what() : terminalText_; }

    static FileError cannotOpen(const std::string& path) {
        return FileError("Cannot open file " + path);
    }
    static FileError cannotCreate(const std::string& path) {
        return FileError("Cannot create file " + path);
    }
    // `error`, an errno value, becomes the cause.
    static FileError failedToLoad(int error = 0) {
        return withCause("Failed to Load Stream", error);
    }
    static FileError failedToSave(int error = 0) {
        return withCause("Failed to Save Stream", error);
    }

    // What the system said about the failure ("No space left on device"), where the fixed
    // message says too little; otherwise empty.
    const std::string& cause() const { return cause_; }

protected:
    FileError(const std::string& message, std::string terminalText)
        : std::runtime_error(message), terminalText_(std::move(terminalText)) {}

private:
    static FileError withCause(const char* message, int error) {
        FileError result(message);
        if (error != 0)
            result.cause_ = std::error_code(error, std::generic_category()).message();
        return result;
    }

    std::string cause_;
    std::string terminalText_;
};

// The Base is held by another program for longer than a program waits for it. The message is
// Russian: Windows-1251 in what(), UTF-8 in terminalText().
class BaseBusyError : public FileError {
public:
    BaseBusyError(const std::string& message, std::string terminalText)
        : FileError(message, std::move(terminalText)) {}
};

} // namespace quelta::store
