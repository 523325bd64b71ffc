// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the phrase-file loader, and checks that whatever lines come out
// survive a save and a load unchanged, that a document of another program gives no control
// character but tab, and that an RTF document read in pieces gives the same lines as read whole.
#include "store/PhraseFile.h"
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The lines of `rtf` read `pieceSize` bytes at a time.
std::vector<std::string> readInPieces(std::string_view rtf, size_t pieceSize) {
    std::vector<std::string> lines;
    quelta::store::PhraseLineReader reader(
        [&lines](std::string_view line) { lines.emplace_back(line); });
    std::string pending;
    for (size_t next = 0;;) {
        const size_t size = std::min(pieceSize, rtf.size() - next);
        pending.append(rtf.substr(next, size));
        next += size;
        const bool last = next == rtf.size();
        pending.erase(0, reader.feed(pending, last));
        if (last)
            break;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto lines = quelta::store::readPhraseLines(content);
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
    if (quelta::store::isRtfDocument(content)) {
        // Whole, the reader takes letters and escapes many at a time; a byte at a time, one by one.
        const auto whole = quelta::store::readPhraseLines(content);
        if (readInPieces(content, 1) != whole || readInPieces(content, 1 + size % 97) != whole)
            std::abort();
    }
    return 0;
}
