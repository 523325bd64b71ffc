// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace quelta::store {

// The code page of a symbol font, whose every character Windows-1251 lacks.
constexpr int symbolCodePage = 42;

// The Windows code page an RTF \fcharsetN names, or 0 when it names none (the default character
// set, and numbers the format does not define).
int codePageOfCharset(int64_t charset);

// Turns bytes of a document's code pages into Windows-1251 for one RTF document. Each code page
// is read once through the system's converter into a table of its 256 bytes; the converter is
// kept open (for the code pages whose characters take several bytes) until the decoder goes.
class CodePageDecoder {
public:
    // A table entry: a Windows-1251 byte ("?" for a character Windows-1251 lacks), or one of:
    static constexpr uint16_t dropped = 0x100;  // a control character: never part of a line
    static constexpr uint16_t leadByte = 0x200; // the first byte of a longer sequence

    struct Table {
        int codePage = 0;
        bool identity = false; // every byte of text stands for itself (Windows-1251)
        std::array<uint16_t, 256> entries{};
    };

    // The outcome of decoding a sequence that began with a lead byte.
    enum class Sequence { Complete, Incomplete, Invalid };

    // Longest sequence a code page may use.
    static constexpr size_t maxSequence = 4;

    // With `keepControlCharacters`, Windows-1251's control characters other than CR and LF are
    // text; otherwise every control character but tab is dropped.
    explicit CodePageDecoder(bool keepControlCharacters);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // The table of `codePage`; Windows-1251's for 1251, for a code page the system cannot
    // convert, and for every code page after the first 32 the document names.
    const Table& table(int codePage);

    // Decodes `size` bytes (at most maxSequence) of `codePage` that begin with a lead byte;
    // on Complete `out` is the character's Windows-1251 byte, "?" when it lacks it.
    Sequence decodeSequence(int codePage, const unsigned char* bytes, size_t size, char& out);

private:
    struct Converter;
    Converter* converter(int codePage);

    Table cp1251_;
    Table symbol_;
    std::map<int, std::unique_ptr<Converter>> converters_; // null: the system lacks the code page
};

} // namespace quelta::store
