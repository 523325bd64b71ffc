// SPDX-License-Identifier: MIT
#include "store/format/RtfWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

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

// Room in a string whose bytes are written over where it has them: growing it fills only the new
// part, so a string that held the last document takes the next one without clearing it first.
class StringRoom {
public:
    // Writes from `from`, keeping the bytes before it.
    StringRoom(std::string& s, size_t from) : s_(s), used_(from) {}
    ~StringRoom() { s_.resize(used_); }
    StringRoom(const StringRoom&) = delete;
    StringRoom& operator=(const StringRoom&) = delete;

    char* reserve(size_t n) {
        if (s_.size() - used_ < n) {
            const size_t needed = used_ + n;
            if (needed <= s_.capacity()) {
                s_.resize(needed);
            } else {
                s_.resize(used_); // only the bytes written move to the larger storage
                s_.resize(std::max(needed, used_ * 2));
            }
        }
        return s_.data() + used_;
    }
    void commit(const char* end) { used_ = static_cast<size_t>(end - s_.data()); }
    void append(std::string_view text) {
        std::memcpy(reserve(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    size_t size() const { return used_; }

private:
    std::string& s_;
    size_t used_;
};

// Writes `lines` as paragraphs at the end of `out`.
void appendParagraphs(StringRoom& out, std::vector<std::string>::const_iterator line,
                      std::vector<std::string>::const_iterator end, std::vector<size_t>& lineEnds) {
    for (; line != end; ++line) {
        // The fixed-size copy of the last byte may reach past its escape.
        char* p =
            out.reserve(line->size() * maxEscape + sizeof(Escape::bytes) + paragraphMark.size());
        for (const char c : *line) {
            const Escape& e = escapes[static_cast<unsigned char>(c)];
            std::memcpy(p, e.bytes.data(), sizeof(e.bytes));
            p += e.size;
        }
        std::memcpy(p, paragraphMark.data(), paragraphMark.size());
        out.commit(p + paragraphMark.size());
        lineEnds.push_back(out.size());
    }
}

} // namespace

void writeRtfDocumentInto(const std::vector<std::string>& lines, WrittenDocument& document,
                          size_t sameLines) {
    std::vector<size_t>& ends = document.lineEnds;
    // The kept part must be one this writer wrote: else the whole document is written anew.
    if (sameLines > lines.size() || sameLines > ends.size() ||
        (sameLines > 0 && ends[sameLines - 1] > document.bytes.size()))
        sameLines = 0;
    ends.resize(sameLines);
    if (sameLines == 0) {
        StringRoom room(document.bytes, 0);
        room.append(rtfDocumentHeader);
        appendParagraphs(room, lines.begin(), lines.end(), ends);
        room.append(footer);
        return;
    }
    StringRoom room(document.bytes, ends.back());
    appendParagraphs(room, lines.begin() + static_cast<std::ptrdiff_t>(sameLines), lines.end(),
                     ends);
    room.append(footer);
}

size_t rtfDocumentSize(const std::vector<std::string>& lines) {
    size_t size = rtfDocumentHeader.size() + footer.size();
    for (const std::string& line : lines) {
        size += paragraphMark.size();
        for (const char c : line)
            size += escapes[static_cast<unsigned char>(c)].size;
    }
    return size;
}

std::string writeRtfDocument(const std::vector<std::string>& lines) {
    WrittenDocument document;
    writeRtfDocumentInto(lines, document);
    return std::move(document.bytes);
}

} // namespace quelta::store
