// SPDX-License-Identifier: MIT
#include "RtfWriter.h"

#include "RtfBuffer.h"

#include <array>
#include <cstring>

namespace quelta::store {

namespace {

constexpr std::string_view paragraphMark = "\\par\r\n";
constexpr std::string_view footer = "}\r\n";

// How each byte is written in the text of a paragraph: `size` bytes of `bytes`, which is copied
// whole so that every byte costs one fixed-size copy.
struct Escape {
    std::array<char, 8> bytes{};
    size_t size = 0;
};

constexpr std::array<Escape, 256> makeEscapes() {
    constexpr char hex[] = "0123456789abcdef";
    std::array<Escape, 256> escapes{};
    for (unsigned b = 0; b < 256; ++b) {
        Escape& e = escapes[b];
        if (b == '\\' || b == '{' || b == '}') {
            e.bytes = {'\\', static_cast<char>(b)};
            e.size = 2;
        } else if (b == '\t') {
            e.bytes = {'\\', 't', 'a', 'b', ' '};
            e.size = 5;
        } else if (b < 0x20 || b >= 0x7F) {
            e.bytes = {'\\', '\'', hex[b >> 4], hex[b & 15]};
            e.size = 4;
        } else {
            e.bytes = {static_cast<char>(b)};
            e.size = 1;
        }
    }
    return escapes;
}
constexpr std::array<Escape, 256> escapes = makeEscapes();

// The longest escape; the room each byte of text may take.
constexpr size_t maxEscape = 5;

// The whole document in `out`.
void buildDocument(const std::vector<std::string>& lines, RtfBuffer& out) {
    out.clear();
    out.append(rtfDocumentHeader);
    for (const auto& line : lines) {
        // The fixed-size copy of the last byte may reach past its escape.
        char* p =
            out.reserve(line.size() * maxEscape + sizeof(Escape::bytes) + paragraphMark.size());
        for (const char c : line) {
            const Escape& e = escapes[static_cast<unsigned char>(c)];
            std::memcpy(p, e.bytes.data(), sizeof(e.bytes));
            p += e.size;
        }
        std::memcpy(p, paragraphMark.data(), paragraphMark.size());
        out.commit(p + paragraphMark.size());
    }
    out.append(footer);
}

// Kept between documents written on this thread, so that a save touches no fresh memory; a
// document above this size gives its room back.
constexpr size_t keptRoom = size_t{256} << 20;

} // namespace

bool writeRtfDocument(const std::vector<std::string>& lines, const ChunkWriter& write) {
    thread_local RtfBuffer buffer;
    buildDocument(lines, buffer);
    const bool ok = write(buffer.view());
    buffer.clear();
    buffer.trim(keptRoom);
    return ok;
}

std::string writeRtfDocument(const std::vector<std::string>& lines) {
    RtfBuffer buffer;
    buildDocument(lines, buffer);
    return std::string(buffer.view());
}

} // namespace quelta::store
