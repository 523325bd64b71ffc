#include "RtfWriter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quelta::store {

namespace {

constexpr std::string_view header = rtfDocumentHeader;
constexpr std::string_view paragraphMark = "\\par\r\n";
constexpr std::string_view footer = "}\r\n";

// How each byte is written in the text of a paragraph.
struct Escape {
    std::array<char, 6> bytes{};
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

// Collects the document in a buffer of fixed size and hands it on whenever it is nearly full.
class ChunkBuffer {
public:
    // `expectedSize` bounds the document's size, so that a small document takes a small buffer.
    ChunkBuffer(const ChunkWriter& write, size_t expectedSize)
        : write_(write), capacity_(std::min(expectedSize, maxCapacity)), buffer_(capacity_, '\0') {}

    bool put(std::string_view s) {
        if (s.size() > room()) {
            if (!flush())
                return false;
            if (s.size() > capacity_)
                return write_(s);
        }
        std::memcpy(buffer_.data() + used_, s.data(), s.size());
        used_ += s.size();
        return true;
    }

    bool putLine(const std::string& line) {
        for (const char c : line) {
            if (room() < sizeof(Escape::bytes) && !flush())
                return false;
            const Escape& e = escapes[static_cast<unsigned char>(c)];
            std::memcpy(buffer_.data() + used_, e.bytes.data(), e.bytes.size()); // fixed size
            used_ += e.size;
        }
        return put(paragraphMark);
    }

    bool flush() {
        const bool ok = used_ == 0 || write_(std::string_view(buffer_.data(), used_));
        used_ = 0;
        return ok;
    }

private:
    static constexpr size_t maxCapacity = 1 << 20;
    size_t room() const { return capacity_ - used_; }

    const ChunkWriter& write_;
    size_t capacity_;
    std::string buffer_;
    size_t used_ = 0;
};

} // namespace

bool writeRtfDocument(const std::vector<std::string>& lines, const ChunkWriter& write) {
    size_t expectedSize = header.size() + footer.size() + sizeof(Escape::bytes);
    for (const auto& line : lines)
        expectedSize += line.size() * sizeof(Escape::bytes) + paragraphMark.size();
    ChunkBuffer out(write, expectedSize);
    if (!out.put(header))
        return false;
    for (const auto& line : lines)
        if (!out.putLine(line))
            return false;
    return out.put(footer) && out.flush();
}

std::string writeRtfDocument(const std::vector<std::string>& lines) {
    std::string document;
    writeRtfDocument(lines, [&document](std::string_view chunk) {
        document += chunk;
        return true;
    });
    return document;
}

} // namespace quelta::store
