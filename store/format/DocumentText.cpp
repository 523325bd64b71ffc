// SPDX-License-Identifier: MIT
#include "store/format/DocumentText.h"

#include "store/format/ByteRules.h"
#include "store/format/TextRun.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quelta::store {

namespace {

// The most input read into the line's room at once.
constexpr std::size_t chunk = std::size_t{1} << 16;

// Reads from `p` up to `stop` (at least three bytes before the input's end) into `out`; returns
// where it stopped.
const char* readChunk(const char* p, const char* stop, const CodePageDecoder::Table& table,
                      bool runs, char*& out) {
    while (p < stop) {
        if (runs && stop - p >= textRunBlock) {
            const TextRun run = decodeTextRun(p, stop, out);
            p += run.taken;
            out += run.written;
            if (p >= stop)
                break;
        }
        uint16_t entry = 0;
        std::size_t step = 1;
        if (p[0] == '\\') {
            const int high = hexValue(p[2]);
            const int low = hexValue(p[3]);
            if (p[1] != '\'' || (high | low) < 0)
                break;
            entry = table.entries[static_cast<unsigned>(high * 16 + low)];
            step = 4;
        } else {
            if (classOf(p[0]) != ByteClass::Text)
                break;
            entry = table.entries[static_cast<unsigned char>(p[0])];
        }
        if (entry > 0xFF) // dropped, or the first byte of a longer character
            break;
        *out++ = static_cast<char>(entry);
        p += step;
    }
    return p;
}

} // namespace

const char* readDocumentText(const char* p, const char* end, const CodePageDecoder::Table& table,
                             bool textRuns, LineBuffer& line) {
    const bool runs = textRuns && table.identity;
    // Each step looks at least at four bytes: an escape's, or a text byte's and the three after it.
    while (end - p >= 4) {
        const char* const stop = p + std::min(static_cast<std::size_t>(end - p) - 3, chunk);
        // Every input byte gives at most one byte of text.
        char* out = line.reserve(static_cast<std::size_t>(stop - p));
        const char* const reached = readChunk(p, stop, table, runs, out);
        line.commit(out);
        p = reached;
        if (reached < stop)
            break;
    }
    return p;
}

} // namespace quelta::store
