// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the phrase-file reader, and checks that whatever lines come out
// survive a save and a load unchanged, that a document of another program gives no control
// character but tab, that the content read in pieces gives the same lines and the same end as
// read whole, and that reading byte by byte gives what reading thirty-two bytes at a time gives.
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"
#include "store/format/TextRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Reading {
    Lines lines;
    quelta::store::DocumentEnd end;

    bool operator==(const Reading&) const = default;
};

// The lines of `content` read `pieceSize` bytes at a time, and how it ended.
Reading readInPieces(std::string_view content, size_t pieceSize) {
    Reading reading;
    quelta::store::PhraseLineReader reader(
        [&reading](std::string_view line) { reading.lines.emplace_back(line); });
    std::string pending;
    for (size_t next = 0;;) {
        const size_t size = std::min(pieceSize, content.size() - next);
        pending.append(content.substr(next, size));
        next += size;
        const bool last = next == content.size();
        pending.erase(0, reader.feed(pending, last));
        if (last)
            break;
    }
    reading.end = reader.end();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const Reading whole = readInPieces(content, content.size());
    const Lines& lines = whole.lines;
    if (quelta::store::readPhraseLines(content) != lines)
        std::abort();
    const bool foreignRtf = quelta::store::isRtfDocument(content) &&
                            !content.starts_with(quelta::store::rtfDocumentHeader);
    for (const auto& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos)
            std::abort(); // a line never holds a line break
        if (foreignRtf)
            for (const char c : line)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    std::abort();
    }
    if (quelta::store::readPhraseLines(quelta::store::writeRtfDocument(lines)) != lines)
        std::abort();
    // Whole, the reader takes letters and escapes many at a time; a byte at a time, one by one.
    if (readInPieces(content, 1) != whole || readInPieces(content, 1 + size % 97) != whole)
        std::abort();
    quelta::store::setTextRunsEnabled(false);
    const bool sameByteByByte = readInPieces(content, content.size()) == whole;
    quelta::store::setTextRunsEnabled(true);
    if (!sameByteByByte)
        std::abort();
    return 0;
}
