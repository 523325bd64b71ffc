#include "RtfWriter.h"

#include <array>
#include <cstring>

namespace quelta {

namespace {

constexpr std::string_view header = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
                                    "{\\fonttbl{\\f0\\fnil\\fcharset204 Courier New;}}\r\n"
                                    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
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

} // namespace

std::string writeRtfDocument(const std::vector<std::string>& lines) {
    size_t size = header.size() + footer.size() + lines.size() * paragraphMark.size();
    for (const auto& line : lines)
        for (const char c : line)
            size += escapes[static_cast<unsigned char>(c)].size;

    std::string out(size, '\0');
    char* p = out.data();
    const auto put = [&p](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    put(header);
    for (const auto& line : lines) {
        for (const char c : line) {
            const Escape& e = escapes[static_cast<unsigned char>(c)];
            std::memcpy(p, e.bytes.data(),
                        e.bytes.size()); // a fixed 6 bytes is faster; a paragraph mark always
                                         // follows, so they fit
            p += e.size;
        }
        put(paragraphMark);
    }
    put(footer);
    return out;
}

} // namespace quelta
